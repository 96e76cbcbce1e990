// SPDX-License-Identifier: MIT
// The run time's numbers for errno.
#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/io_state.h"

namespace dos {

// The numbers the program's users know from the original run time. What has no DOS
// counterpart is a disk error in the direction of the transfer.
int IoErrorFromHost(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return PathNotFound;
    case EMFILE:
    case ENFILE:
      return detail::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return AccessDenied;
    case EBADF:
      return detail::InvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DiskWriteError;
    default:
      return writing ? DiskWriteError : detail::DiskReadError;
  }
}

}  // namespace dos
