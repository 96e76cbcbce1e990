// SPDX-License-Identifier: MIT
// The current folder on POSIX systems.
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"

namespace dos::detail {

bool CurrentFolder(std::string& utf8) {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      utf8.assign(buffer.data());  // not operator=: g++ 12 warns wrongly (-Wrestrict) on it
      return true;
    }
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  // The folder was removed; the kernel still names the path it had, marked as deleted.
  if (errno != ENOENT) return false;
  std::vector<char> link(4096);
  const ssize_t length = readlink("/proc/self/cwd", link.data(), link.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return false;
  std::string_view path(link.data(), static_cast<std::size_t>(length));
  constexpr std::string_view Deleted = " (deleted)";
  if (path.size() <= Deleted.size() || path.front() != '/' ||
      path.substr(path.size() - Deleted.size()) != Deleted)
    return false;
  utf8.assign(path.substr(0, path.size() - Deleted.size()));
  return true;
}

int ChangeFolder(const std::filesystem::path& folder) {
  if (chdir(folder.c_str()) == 0) return 0;
  return (errno == EACCES || errno == EPERM) ? AccessDenied : PathNotFound;
}

}  // namespace dos::detail
