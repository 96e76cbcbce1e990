// SPDX-License-Identifier: MIT
// The DOS view of a host directory: 8.3 names in capitals where the host name is one, short
// aliases for the rest, and the way back from a DOS name to the host entry.
#include "platform/dos/dos_view.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/alias_numbers.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"

namespace dos::detail {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool Hidden(std::string_view hostName) {
  return !hostName.empty() && hostName[0] == '.';
}

// Long scans look for a stop request this often, so a signal ends the program mid-folder.
constexpr unsigned StopCheckEvery = 1024;

bool Admitted(std::string_view hostName, const std::optional<std::string>& extension) {
  return !Hidden(hostName) && (!extension || AliasExtension(hostName) == *extension);
}

// Ordinary files and subdirectories, symbolic links followed. Hidden names, links that lead
// nowhere and other kinds of entry are not part of the view.
int ReadHostEntries(const std::filesystem::path& directory,
                    const std::optional<std::string>& extension, bool sizes,
                    std::vector<ViewEntry>& entries) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return errno;
  int fd = dirfd(dir.get());
  unsigned seen = 0;
  while (dirent* item = readdir(dir.get())) {
    if (++seen % StopCheckEvery == 0) machine::CheckStop();
    std::string_view hostName = item->d_name;
    if (!Admitted(hostName, extension)) continue;
    // Only a link, or a file system that gives no types, needs a look to know what it is.
    if (!sizes && (item->d_type == DT_REG || item->d_type == DT_DIR)) {
      entries.push_back({{}, std::string(hostName), item->d_type == DT_DIR, 0});
      continue;
    }
    struct stat info {};
    if (fstatat(fd, item->d_name, &info, 0) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    entries.push_back({{},
                       std::string(hostName),
                       S_ISDIR(info.st_mode),
                       S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_size) : 0});
  }
  return 0;
}

}  // namespace

int ReadDosView(const std::filesystem::path& directory, std::vector<ViewEntry>& view,
                const std::optional<std::string>& extension, bool sizes) {
  view.clear();
  if (int err = ReadHostEntries(directory, extension, sizes, view)) return err;
  std::sort(view.begin(), view.end(),
            [](const ViewEntry& a, const ViewEntry& b) { return a.hostName < b.hostName; });
  machine::CheckStop();

  // Plain names first. Of host names that differ only in case, the one a name resolves to
  // keeps the plain name: the exact capitalised one, else the first in byte order.
  std::unordered_set<std::string> taken;
  AliasNumbers numbers;
  for (ViewEntry& entry : view) {
    if (IsDosName(entry.hostName) && Capitalised(entry.hostName) == entry.hostName) {
      entry.dosName = entry.hostName;
      taken.insert(entry.dosName);
      numbers.Take(entry.dosName);
    }
  }
  for (ViewEntry& entry : view) {
    if (!entry.dosName.empty() || !IsDosName(entry.hostName)) continue;
    std::string plain = Capitalised(entry.hostName);
    if (taken.insert(plain).second) {
      numbers.Take(plain);
      entry.dosName = std::move(plain);
    }
  }

  // Aliases for the rest, in byte order of the host names, never equal to any other name:
  // each takes the first free number from the last one its stem was given.
  std::unordered_map<std::string, unsigned> nextNumber;
  for (ViewEntry& entry : view) {
    if (!entry.dosName.empty()) continue;
    unsigned& number = nextNumber.try_emplace(AliasStem(entry.hostName), 1).first->second;
    if (number > MaxAliasNumber) continue;
    const unsigned free = numbers.FirstFree(entry.hostName, number);
    if (free == 0) {
      number = MaxAliasNumber + 1;
      continue;
    }
    number = free;
    entry.dosName = AliasFor(entry.hostName, free);
    numbers.Take(entry.dosName);
  }
  // An entry no alias was left for (beyond any real directory) stays out of the view.
  std::erase_if(view, [](const ViewEntry& entry) { return entry.dosName.empty(); });

  std::sort(view.begin(), view.end(),
            [](const ViewEntry& a, const ViewEntry& b) { return a.dosName < b.dosName; });
  return 0;
}

std::optional<std::string> HostNameIgnoringCase(const std::filesystem::path& directory,
                                                std::string_view name) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return std::nullopt;
  int fd = dirfd(dir.get());
  std::optional<std::string> first;
  unsigned seen = 0;
  while (dirent* item = readdir(dir.get())) {
    if (++seen % StopCheckEvery == 0) machine::CheckStop();
    std::string_view hostName = item->d_name;
    if (Hidden(hostName) || !EqualsIgnoringCase(hostName, name)) continue;
    if (first && *first <= hostName) continue;
    struct stat info {};
    if (fstatat(fd, item->d_name, &info, 0) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    first = std::string(hostName);
  }
  return first;
}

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
  std::vector<detail::ViewEntry> view;
  detail::ReadDosView(directory, view, std::nullopt, false);
  std::vector<DosEntry> entries;
  entries.reserve(view.size());
  for (const detail::ViewEntry& entry : view) {
    entries.push_back({entry.dosName, std::filesystem::path(entry.hostName), entry.isDirectory});
  }
  return entries;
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
    const std::optional<std::string> host = detail::HostNameIgnoringCase(".", name);
    return host ? std::filesystem::path(*host) : asGiven;
  }
  // Otherwise the view, of the entries whose names and aliases share its extension: no other
  // entry can change what those are shown as.
  std::vector<detail::ViewEntry> view;
  if (detail::ReadDosView(".", view, detail::AliasExtension(name)) != 0) return asGiven;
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
