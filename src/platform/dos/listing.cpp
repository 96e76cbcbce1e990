// SPDX-License-Identifier: MIT
// What the program was last shown of a directory, and the way back from a DOS name to the host
// entry it stands for.
#include "platform/dos/listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dosview/dos_names.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace dos::detail {

namespace {

// Which directory a listing was taken of. The birth time tells a new directory from an old one
// that left its inode number free, where the host and its file system keep one.
struct DirectoryIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool hasBirth = false;
  std::int64_t birthSeconds = 0;
  std::uint32_t birthNanoseconds = 0;
};

bool IdentityOf(const char* path, DirectoryIdentity& identity) {
  identity = {};
#ifdef STATX_BTIME
  struct statx info {};
  if (statx(AT_FDCWD, path, 0, STATX_INO | STATX_BTIME, &info) != 0) return false;
  identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  identity.inode = info.stx_ino;
  if ((info.stx_mask & STATX_BTIME) != 0) {
    identity.hasBirth = true;
    identity.birthSeconds = info.stx_btime.tv_sec;
    identity.birthNanoseconds = info.stx_btime.tv_nsec;
  }
#else
  struct stat info {};
  if (stat(path, &info) != 0) return false;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
#endif
  return true;
}

bool SameDirectory(const DirectoryIdentity& a, const DirectoryIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.hasBirth == b.hasBirth &&
         a.birthSeconds == b.birthSeconds && a.birthNanoseconds == b.birthNanoseconds;
}

struct Listing {
  bool valid = false;
  DirectoryIdentity directory;
  std::vector<ViewEntry> view;  // sorted by DOS name
};
Listing shown;

}  // namespace

void RememberListing(const std::filesystem::path& directory, const std::vector<ViewEntry>& view) {
  shown.valid = IdentityOf(directory.c_str(), shown.directory);
  shown.view = view;
}

const ViewEntry* ListedEntry(std::string_view dosName) {
  if (!shown.valid) return nullptr;
  DirectoryIdentity here;
  if (!IdentityOf(".", here) || !SameDirectory(here, shown.directory)) return nullptr;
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
  std::filesystem::path asGiven{std::string(name)};
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return asGiven;
  }
  // A name the program was shown opens what it was shown for, even when a name added since
  // would take it over in a fresh view, and even when that entry has gone (the open fails).
  if (const detail::ViewEntry* listed = detail::ListedEntry(name)) {
    return std::filesystem::path(listed->hostName);
  }
  // An exact host name that the view shows needs no listing.
  struct stat info {};
  if (name[0] != '.' && stat(asGiven.c_str(), &info) == 0 &&
      (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
    return asGiven;
  }
  // A name with no "~" is no alias: only a host name equal to it but for case can be shown
  // as it, and one pass over the names finds that without building the view.
  if (name.find('~') == std::string_view::npos) {
    const std::optional<std::string> host =
        detail::HostNameIgnoringCase(".", name, machine::CheckStop);
    return host ? std::filesystem::path(*host) : asGiven;
  }
  // Otherwise the view, of the entries whose names and aliases share its extension: no other
  // entry can change what those are shown as.
  std::vector<detail::ViewEntry> view;
  if (detail::ReadDosView(".", view, machine::CheckStop, detail::AliasExtension(name)) != 0)
    return asGiven;
  // Case-insensitive: the first such host name in byte order.
  const detail::ViewEntry* match = nullptr;
  for (const detail::ViewEntry& entry : view) {
    if (detail::EqualsIgnoringCase(entry.hostName, name) &&
        (match == nullptr || entry.hostName < match->hostName)) {
      match = &entry;
    }
  }
  if (match != nullptr) return std::filesystem::path(match->hostName);
  // Then the DOS names, aliases included.
  for (const detail::ViewEntry& entry : view) {
    if (detail::EqualsIgnoringCase(entry.dosName, name)) {
      return std::filesystem::path(entry.hostName);
    }
  }
  return asGiven;
}

}  // namespace dos
