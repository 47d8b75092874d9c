// A program that holds a file open for as long as it lives, as an emulator holds an image it
// has mounted: a child process, ended with the object. POSIX hosts only.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class ImageHolder {
 public:
  explicit ImageHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(path.c_str(), O_RDWR);
      (void)!write(ready[1], fd >= 0 ? "y" : "n", 1);
      pause();
      _exit(0);
    }
    char answer = 'n';
    (void)!read(ready[0], &answer, 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(answer, 'y');
  }
  ~ImageHolder() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

}  // namespace testsupport
