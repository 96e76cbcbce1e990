// SPDX-License-Identifier: MIT
// The run time's numbers for Windows' error codes.
#include <windows.h>

#include "platform/dos/dos.h"
#include "platform/dos/io_state.h"

namespace {
// ERROR_DISK_QUOTA_EXCEEDED, which mingw's headers leave out.
constexpr DWORD DiskQuotaExceeded = 1295;
}  // namespace

namespace dos {

// The numbers the program's users know from the original run time, which took most of them
// from the same DOS codes Windows still uses. What has no DOS counterpart is a disk error in
// the direction of the transfer.
int IoErrorFromHost(int err, bool writing) {
  switch (static_cast<DWORD>(err)) {
    case ERROR_FILE_NOT_FOUND:
      return FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_CANT_RESOLVE_FILENAME:
      return PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return detail::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_DELETE_PENDING:
    case ERROR_CURRENT_DIRECTORY:
      return AccessDenied;
    case ERROR_INVALID_HANDLE:
      return detail::InvalidHandle;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case DiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return DiskWriteError;
    default:
      return writing ? DiskWriteError : detail::DiskReadError;
  }
}

}  // namespace dos
