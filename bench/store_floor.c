/* The least a store of one block can do, as the floor the installers' --set is timed against:
   open the file, read the block, write it back where it was, flush the data once, close.
   The bytes written are those read, so that the file stays a valid target from run to run.

     store_floor <file> <offset> <count>                                                   */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: store_floor <file> <offset> <count>\n");
    return 2;
  }
  const off_t offset = (off_t)strtoll(argv[2], NULL, 10);
  const size_t count = (size_t)strtoul(argv[3], NULL, 10);
  char block[65536];
  if (count > sizeof block) return 2;
  const int fd = open(argv[1], O_RDWR | O_CLOEXEC);
  if (fd < 0 || pread(fd, block, count, offset) != (ssize_t)count ||
      pwrite(fd, block, count, offset) != (ssize_t)count || fdatasync(fd) != 0) {
    perror("store_floor");
    return 1;
  }
  return close(fd) == 0 ? 0 : 1;
}
