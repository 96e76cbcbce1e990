// SPDX-License-Identifier: MIT
#include "convert/unchanged_output.h"

#include <algorithm>
#include <array>

namespace {

// Whether a file with these properties may stay as it is in place of a fresh one: ours, and no
// permission bit that the fresh file would not have (a wider mode, set-id bits).
bool AsTightAsFresh(const FileFacts& info, unsigned freshMode) {
  return (info.mode & file_mode::Type) == file_mode::File && info.ours &&
         (info.mode & 07777 & ~freshMode) == 0;
}

}  // namespace

bool HoldsExactly(const HostFolder& folder, const std::string& name,
                  std::span<const std::uint8_t> bytes, unsigned freshMode, bool typeKnown) {
  // Our outputs are 2 KB; anything larger is simply written.
  std::array<std::uint8_t, 4096> there{};
  if (bytes.size() >= there.size()) return false;
  if (!typeKnown) {
    // Opening a device can do things: a name of unknown type is looked at first.
    FileFacts info;
    if (FactsOfName(folder, name, info) != 0 || !AsTightAsFresh(info, freshMode)) return false;
  }
  int error = 0;
  const HostFile file = OpenNameToRead(folder, name, error);
  if (!file.IsOpen()) return false;
  FileFacts info;
  if (FactsOfFile(file, info) != 0 || !AsTightAsFresh(info, freshMode) ||
      info.size != bytes.size()) {
    return false;
  }
  // One byte more than expected is asked for, so a file that grew since it was looked at does not
  // match.
  const std::int64_t n = ReadSome(file, std::span(there).first(bytes.size() + 1));
  return n == static_cast<std::int64_t>(bytes.size()) &&
         std::equal(bytes.begin(), bytes.end(), there.begin());
}
