// A temporary directory that is removed with everything in it, and small file helpers.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path/relative; parent directories are made as needed by the helpers below.
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

using Bytes = std::vector<uint8_t>;

// A path of the helpers (UTF-8, slashes) as the host's file calls take it: on Windows in its
// wide form, so that names outside ASCII are made and read as themselves.
std::filesystem::path HostPath(const std::string& path);

void MakeDirs(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);
Bytes ReadFile(const std::string& path);
// The whole file as text; empty when it cannot be read.
std::string ReadText(const std::string& path);
bool Exists(const std::string& path);

// Modification time in nanoseconds since the epoch; set it, to tell a stamp change apart.
int64_t MtimeNs(const std::string& path);
void SetMtime(const std::string& path, std::time_t seconds);
void SetMode(const std::string& path, unsigned mode);

// Single-quotes a path (or any word) for sh.
std::string ShellQuote(const std::string& text);

}  // namespace testsupport
