// SPDX-License-Identifier: MIT
// I/O results: the pending code of the last failed file operation.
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
