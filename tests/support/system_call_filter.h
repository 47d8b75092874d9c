// A filter of the kernel's that makes a system call of this process fail where a test wants
// it: a read or write error at exactly that place, on a real file system. A filter cannot be
// taken back, so it goes into a child process.
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

#if defined(__x86_64__)
inline constexpr uint32_t FilterArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr uint32_t FilterArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr uint32_t FilterArch = 0;  // none written for this processor: tests skip
#endif

inline constexpr uint32_t FilterFailWithEio = SECCOMP_RET_ERRNO | EIO;
inline constexpr uint32_t FilterAllow = SECCOMP_RET_ALLOW;

// Where the low half of a call's argument stands for the filter (little-endian).
inline uint32_t FilterArgumentLow(int argument) {
  return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * argument);
}

// From now on every call of this process but nr passes; for nr, rule decides (instructions
// that each path of ends in a return). False when the kernel refuses the filter.
inline bool FilterSystemCall(uint32_t nr, const std::vector<sock_filter>& rule) {
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, FilterArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, FilterAllow),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, FilterAllow),
  };
  filter.insert(filter.end(), rule.begin(), rule.end());
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// From now on no file can be mapped into memory (anonymous memory still can): a search that
// would look at a file through a view reads it instead.
inline bool RefuseFileViews() {
  constexpr uint32_t kNoFile = 0xFFFFFFFF;  // the descriptor of an anonymous mapping, -1
  return FilterSystemCall(SYS_mmap, {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FilterArgumentLow(4)),
                                     BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNoFile, 1, 0),
                                     BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENODEV),
                                     BPF_STMT(BPF_RET | BPF_K, FilterAllow)});
}

}  // namespace testsupport
