// The host's part of the temporary directories and file helpers: POSIX calls.
#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

// The bytes as they are: POSIX names are bytes, whether UTF-8 or not.
fs::path HostPath(const std::string& path) { return fs::path(path); }

TempDir::TempDir() {
  // mkdtemp writes the unique name over the six X's in place, so it needs a writable string, which
  // then holds the real path.
  std::string pattern = (fs::temp_directory_path() / "zcfg-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow a link, so a dangling symlink counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

int64_t MtimeNs(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void SetMtime(const std::string& path, std::time_t seconds) {
  // Access time first, then modification time, both on a whole second: 5 reads back from MtimeNs
  // as 5000000000.
  struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
  if (utimes(path.c_str(), times) != 0) throw std::runtime_error("cannot set time of " + path);
}

void SetMode(const std::string& path, unsigned mode) {
  if (chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) {
    throw std::runtime_error("cannot chmod " + path);
  }
}

}  // namespace testsupport
