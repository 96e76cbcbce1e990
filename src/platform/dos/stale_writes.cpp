// SPDX-License-Identifier: MIT
// The start folder's leftovers of writes cut short.
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/temp_names.h"

namespace {

// Longer than any write takes, stalls on a slow disk included.
constexpr std::int64_t QuietSeconds = 10 * 60;

bool OursByName(std::string_view name) {
  const auto parts = dos::detail::ReadTempFileName(name);
  if (!parts || parts->pid <= 0) return false;
  const std::string_view target = parts->target;
  const bool saved = target.size() > 6 && target.substr(0, 2) == "x_" &&
                     (target.ends_with(".bmp") || target.ends_with(".64P"));
  // Only a process that no longer exists leaves a write unfinished for good.
  return saved && dos::detail::ProcessGone(parts->pid);
}

}  // namespace

void dos::RemoveStaleWrites(const std::filesystem::path& directory) {
  dos::detail::RemoveQuietOwnFiles(directory, OursByName, QuietSeconds);
}
