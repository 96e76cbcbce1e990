// SPDX-License-Identifier: MIT
#include <windows.h>

#include <array>
#include <cerrno>
#include <utility>

#include "convert/win32_error.h"

namespace {

// The size must match the list: more entries do not compile, and fewer would leave {0, 0} pairs at
// the end, which would turn error 0 into errno 0. Several Windows errors may share an errno, but
// no Windows error should be listed twice, since the search stops at the first match.
constexpr std::array<std::pair<unsigned long, int>, 33> Errnos = {{
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_CANT_ACCESS_FILE, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_NOT_SUPPORTED, EOPNOTSUPP},
    {ERROR_INVALID_FUNCTION, EOPNOTSUPP},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_NOT_READY, EIO},
}};

}  // namespace

// Meant for a call that has failed: 0, Windows' success, is not in the table and comes out as EIO.
int ErrnoOfWin32(unsigned long error) {
  for (const auto& [win32, errnoValue] : Errnos) {
    if (win32 == error) return errnoValue;
  }
  return EIO;
}

// Ask right after the failing call, on the same thread: the value is kept per thread, and a later
// Windows call may overwrite it.
int LastErrno() {
  return ErrnoOfWin32(GetLastError());
}
