/*
 * Narrows an errno to one of six DOS codes; HandleTable::Fail keeps the host's own words beside
 * it.
 */
#include "platform/dos/host_error.h"

#include <cerrno>

#include "platform/dos/dos_codes.h"

namespace dos {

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
    // EWOULDBLOCK would land here, so HandleTable's Open and Lock answer it with
    // ErrSharingViolation first.
    default: return ErrGeneralFailure;
  }
}

}  // namespace dos
