#include "tests/support/target_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

FileFacts FactsOf(const std::string& path) {
  FileFacts facts;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return facts;
  facts.exists = true;
  // A file this user may not read keeps its bytes to itself; the rest still tells.
  if (access(path.c_str(), R_OK) == 0) facts.bytes = ReadFile(path);
  facts.size = st.st_size;
  facts.inode = st.st_ino;
  facts.mtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  return facts;
}

}  // namespace testsupport
