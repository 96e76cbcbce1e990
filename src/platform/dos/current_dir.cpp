// SPDX-License-Identifier: MIT
// The current directory: GetDir, ChDir and the quiet change the file chooser uses.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/io_state.h"
#include "platform/runtime.h"

void GetDir(std::uint8_t /*drive: there is only the one*/, std::string& dir) {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      dir.assign(buffer.data());  // not operator=: g++ 12 warns wrongly (-Wrestrict) on it
      return;
    }
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  // The directory was removed under us: it can still be reached as ".".
  dir = std::string(".");
}

int TryChDir(std::string_view path) {
  // With a result still pending the change is not made, and that result is what comes back.
  if (dos::detail::IoPending()) return IOResult();
  if (path.empty()) return 0;
  std::filesystem::path host = dos::HostPath(path);
  if (chdir(host.c_str()) == 0) return 0;
  return (errno == EACCES || errno == EPERM) ? AccessDenied : PathNotFound;
}

void ChDir(std::string_view path) {
  if (int code = TryChDir(path)) RunError(code, "ChDir " + std::string(path));
}
