// SPDX-License-Identifier: MIT
// What the program was last shown of a directory, and the way back from a DOS name to the host
// entry it stands for.
#include "platform/dos/listing.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "dosview/dos_names.h"
#include "dosview/path_separators.h"
#include "dosview/utf8_path.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/machine.h"

namespace dos::detail {

namespace {

struct Listing {
  bool valid = false;
  FolderId directory;
  std::vector<ViewEntry> view;  // sorted by DOS name
};
Listing shown;

}  // namespace

void RememberListing(const std::filesystem::path& directory, const std::vector<ViewEntry>& view) {
  shown.valid = IdentityOf(directory, shown.directory);
  shown.view = view;
}

const ViewEntry* ListedEntry(std::string_view dosName) {
  if (!shown.valid) return nullptr;
  FolderId here;
  if (!IdentityOf(".", here) || here != shown.directory) return nullptr;
  const auto it = std::lower_bound(
      shown.view.begin(), shown.view.end(), dosName,
      [](const ViewEntry& entry, std::string_view name) { return entry.dosName < name; });
  return it != shown.view.end() && it->dosName == dosName ? &*it : nullptr;
}

}  // namespace dos::detail

namespace dos {

std::vector<DosEntry> ListDosView(const std::filesystem::path& directory) {
  return ListDosView(directory, machine::CheckStop);
}

std::filesystem::path HostPath(std::string_view name) {
  const std::filesystem::path asGiven = PathFromUtf8(name);
  if (name.empty() || name == "." || name == ".." || NamesAPath(name)) {
    return asGiven;
  }
  // A name the program was shown opens what it was shown for, even when a name added since
  // would take it over in a fresh view, and even when that entry has gone (the open fails).
  if (const detail::ViewEntry* listed = detail::ListedEntry(name)) {
    return PathFromUtf8(listed->hostName);
  }
  // An exact host name that the view shows needs no listing.
  if (std::filesystem::path spelled; name[0] != '.' && detail::ShownEntry(asGiven, spelled)) {
    return spelled;
  }
  // A name with no "~" is no alias: only a host name equal to it but for case can be shown
  // as it, and one pass over the names finds that without building the view.
  if (name.find('~') == std::string_view::npos) {
    const std::optional<std::string> host =
        detail::HostNameIgnoringCase(".", name, machine::CheckStop);
    return host ? PathFromUtf8(*host) : asGiven;
  }
  // Otherwise the view, of the entries whose names and aliases share its extension: no other
  // entry can change what those are shown as.
  std::vector<detail::ViewEntry> view;
  if (detail::ReadDosView(".", view, machine::CheckStop, detail::AliasExtension(name)) !=
      detail::FolderRead::Ok)
    return asGiven;
  // Case-insensitive: the first such host name in byte order.
  const detail::ViewEntry* match = nullptr;
  for (const detail::ViewEntry& entry : view) {
    if (detail::EqualsIgnoringCase(entry.hostName, name) &&
        (match == nullptr || entry.hostName < match->hostName)) {
      match = &entry;
    }
  }
  if (match != nullptr) return PathFromUtf8(match->hostName);
  // Then the DOS names, aliases included.
  for (const detail::ViewEntry& entry : view) {
    if (detail::EqualsIgnoringCase(entry.dosName, name)) {
      return PathFromUtf8(entry.hostName);
    }
  }
  return asGiven;
}

}  // namespace dos
