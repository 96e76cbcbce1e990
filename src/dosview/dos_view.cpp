// SPDX-License-Identifier: MIT
// The DOS view of a host directory: 8.3 names in capitals where the host name is one, short
// aliases for the rest.
#include "dosview/dos_view.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dosview/alias_numbers.h"
#include "dosview/dos_names.h"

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
                    const std::optional<std::string>& extension, bool sizes, StopCheck checkStop,
                    std::vector<ViewEntry>& entries) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return errno;
  int fd = dirfd(dir.get());
  unsigned seen = 0;
  while (dirent* item = readdir(dir.get())) {
    if (++seen % StopCheckEvery == 0 && checkStop != nullptr) checkStop();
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
                StopCheck checkStop, const std::optional<std::string>& extension, bool sizes) {
  view.clear();
  if (int err = ReadHostEntries(directory, extension, sizes, checkStop, view)) return err;
  std::sort(view.begin(), view.end(),
            [](const ViewEntry& a, const ViewEntry& b) { return a.hostName < b.hostName; });
  if (checkStop != nullptr) checkStop();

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
                                                std::string_view name, StopCheck checkStop) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return std::nullopt;
  int fd = dirfd(dir.get());
  std::optional<std::string> first;
  unsigned seen = 0;
  while (dirent* item = readdir(dir.get())) {
    if (++seen % StopCheckEvery == 0 && checkStop != nullptr) checkStop();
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

}  // namespace dos::detail

namespace dos {

std::vector<DosEntry> ListDosView(const std::filesystem::path& directory, StopCheck checkStop) {
  std::vector<detail::ViewEntry> view;
  detail::ReadDosView(directory, view, checkStop, std::nullopt, false);
  std::vector<DosEntry> entries;
  entries.reserve(view.size());
  for (const detail::ViewEntry& entry : view) {
    entries.push_back({entry.dosName, std::filesystem::path(entry.hostName), entry.isDirectory});
  }
  return entries;
}

}  // namespace dos
