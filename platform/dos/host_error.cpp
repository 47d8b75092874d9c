#include "platform/dos/host_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_path.h"

namespace dos {
namespace {

failure::Kind KindOfErrno(int error) {
  using failure::Kind;
  switch (error) {
    case ENOENT: return Kind::NotFound;
    case ENOTDIR:
    case ELOOP: return Kind::PathNotFound;
    case ENAMETOOLONG: return Kind::TooLong;
    case EMFILE:
    case ENFILE: return Kind::TooManyOpen;
    case ENOMEM: return Kind::NoMemory;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR: return Kind::AccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return Kind::DiskFull;
    case EWOULDBLOCK: return Kind::Locked;
    default: return Kind::General;
  }
}

}  // namespace

uint16_t DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return ErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ErrPathNotFound;
    case EMFILE:
    case ENFILE: return ErrTooManyOpenFiles;
    case ENOMEM: return ErrNotEnoughMemory;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR: return ErrAccessDenied;
    case EWOULDBLOCK: return ErrSharingViolation;
    default: return ErrGeneralFailure;
  }
}

failure::Fault HostFault(failure::HostCall call, int error, std::string hostPath) {
  failure::Fault fault;
  fault.kind = KindOfErrno(error);
  fault.dosCode = DosErrorFromErrno(error);
  fault.call = call;
  fault.hostError = error;
  fault.cause = std::strerror(error);
  fault.hostPath = ShownHostPath(hostPath);
  return fault;
}

failure::Fault RuleFault(failure::Kind kind, uint16_t dosCode, std::string cause,
                         std::string hostPath) {
  failure::Fault fault;
  fault.kind = kind;
  fault.dosCode = dosCode;
  fault.cause = std::move(cause);
  fault.hostPath = ShownHostPath(hostPath);
  return fault;
}

}  // namespace dos
