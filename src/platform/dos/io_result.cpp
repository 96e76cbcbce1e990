// SPDX-License-Identifier: MIT
// I/O results: the pending code of the last failed file operation and the errno mapping.
#include <cerrno>
#include <string>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/io_state.h"
#include "platform/runtime.h"

namespace {
int pendingCode = 0;
std::string pendingWhere;
}  // namespace

namespace dos::detail {

bool IoPending() {
  return pendingCode != 0;
}

void SetIoResult(int code, std::string where) {
  pendingCode = code;
  pendingWhere = std::move(where);
}

}  // namespace dos::detail

int IOResult() {
  int code = pendingCode;
  pendingCode = 0;
  pendingWhere.clear();
  return code;
}

void CheckIO() {
  if (pendingCode == 0) return;
  int code = pendingCode;
  std::string where = std::move(pendingWhere);
  IOResult();
  RunError(code, where);
}

namespace dos {

// The numbers the program's users know from the original run time. What has no DOS
// counterpart is a disk error in the direction of the transfer.
int IoErrorFromErrno(int err, bool writing) {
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
