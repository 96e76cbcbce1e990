// SPDX-License-Identifier: MIT
// The current directory: GetDir, ChDir and the quiet change the file chooser uses.
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/io_state.h"
#include "platform/runtime.h"

void GetDir(std::uint8_t /*drive: there is only the one*/, std::string& dir) {
  // A directory removed before this keeps the path it had, so files meant for it fail there as
  // they do when it goes while the program runs, and never land in the folder the file list
  // has moved to since.
  if (!dos::detail::CurrentFolder(dir)) dir.clear();
}

int TryChDir(std::string_view path) {
  // With a result still pending the change is not made, and that result is what comes back.
  if (dos::detail::IoPending()) return IOResult();
  if (path.empty()) return 0;
  return dos::detail::ChangeFolder(dos::HostPath(path));
}

void ChDir(std::string_view path) {
  if (int code = TryChDir(path)) RunError(code, "ChDir " + std::string(path));
}
