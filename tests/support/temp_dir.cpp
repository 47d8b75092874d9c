/*
 * Clears a temporary directory away with its object and reads and writes whole files for the
 * tests. The file helpers pass names through HostPath, which each host defines. WriteFile and
 * ReadFile throw on failure; ReadText gives an empty string.
 */
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files and directories must not keep their tree alive.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Comes before the step onward, which may enter this directory. That step sets ec anew, so a
    // failed change here does not end the walk.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

void MakeDirs(const std::string& path) { fs::create_directories(HostPath(path)); }

void WriteFile(const std::string& path, const Bytes& bytes) {
  const fs::path name = HostPath(path);
  fs::create_directories(name.parent_path());
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, Bytes(text.begin(), text.end()));
}

namespace {

// In large chunks: byte by byte, a file of a megabyte takes seconds in a sanitizer build.
template <typename Container>
Container ReadAll(std::ifstream& in) {
  Container all;
  std::vector<char> chunk(1 << 16);
  // A short last read fails the stream but keeps its count: 70000 bytes come as 65536, 4464, then
  // 0, which ends the loop.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    all.insert(all.end(), chunk.data(), chunk.data() + in.gcount());
  }
  return all;
}

}  // namespace

Bytes ReadFile(const std::string& path) {
  std::ifstream in(HostPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return ReadAll<Bytes>(in);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(HostPath(path), std::ios::binary);
  return ReadAll<std::string>(in);
}

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Single quotes allow no escape inside, so close, add an escaped quote and reopen: it's
      // becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace testsupport
