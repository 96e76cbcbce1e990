// SPDX-License-Identifier: MIT
// The current directory: GetDir, ChDir and the quiet change the file chooser uses.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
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
  // The directory was removed: it keeps the path it had, so files meant for it fail there as
  // they do when it goes while the program runs, and never land in the folder the file list
  // has moved to since. The kernel still names that path, marked as deleted.
  dir.clear();
  if (errno != ENOENT) return;
  std::vector<char> link(4096);
  const ssize_t length = readlink("/proc/self/cwd", link.data(), link.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return;
  std::string_view path(link.data(), static_cast<std::size_t>(length));
  constexpr std::string_view Deleted = " (deleted)";
  if (path.size() <= Deleted.size() || path.front() != '/' ||
      path.substr(path.size() - Deleted.size()) != Deleted)
    return;
  dir.assign(path.substr(0, path.size() - Deleted.size()));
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
