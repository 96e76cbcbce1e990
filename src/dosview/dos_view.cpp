// SPDX-License-Identifier: MIT
// The DOS view of a host directory: 8.3 names in capitals where the host name is one, short
// aliases for the rest.
#include "dosview/dos_view.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dosview/alias_numbers.h"
#include "dosview/dos_names.h"
#include "dosview/host_folder.h"
#include "dosview/utf8_path.h"

namespace dos::detail {

namespace {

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
FolderRead ReadHostEntries(const std::filesystem::path& directory,
                           const std::optional<std::string>& extension, bool sizes,
                           StopCheck checkStop, std::vector<ViewEntry>& entries) {
  HostFolder folder(directory);
  if (folder.Status() != FolderRead::Ok) return folder.Status();
  unsigned seen = 0;
  while (folder.Next()) {
    if (++seen % StopCheckEvery == 0 && checkStop != nullptr) checkStop();
    const std::string& hostName = folder.Name();
    if (!Admitted(hostName, extension)) continue;
    std::int64_t size = 0;
    const HostKind kind = folder.Kind(sizes, size);
    if (kind == HostKind::Other) continue;
    entries.push_back({{}, hostName, kind == HostKind::Folder, size});
  }
  return FolderRead::Ok;
}

}  // namespace

FolderRead ReadDosView(const std::filesystem::path& directory, std::vector<ViewEntry>& view,
                       StopCheck checkStop, const std::optional<std::string>& extension,
                       bool sizes) {
  view.clear();
  if (const FolderRead read = ReadHostEntries(directory, extension, sizes, checkStop, view);
      read != FolderRead::Ok)
    return read;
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
  return FolderRead::Ok;
}

std::optional<std::string> HostNameIgnoringCase(const std::filesystem::path& directory,
                                                std::string_view name, StopCheck checkStop) {
  HostFolder folder(directory);
  std::optional<std::string> first;
  unsigned seen = 0;
  while (folder.Next()) {
    if (++seen % StopCheckEvery == 0 && checkStop != nullptr) checkStop();
    const std::string& hostName = folder.Name();
    if (Hidden(hostName) || !EqualsIgnoringCase(hostName, name)) continue;
    if (first && *first <= hostName) continue;
    std::int64_t size = 0;
    if (folder.Kind(false, size) == HostKind::Other) continue;
    first = hostName;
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
    entries.push_back({entry.dosName, PathFromUtf8(entry.hostName), entry.isDirectory});
  }
  return entries;
}

}  // namespace dos
