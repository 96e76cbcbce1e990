// SPDX-License-Identifier: MIT
// Any set of host names in one folder (bytes that are no UTF-8, names up to the host's limit,
// case twins, dots and spaces, many names sharing a stem), seen through the DOS view: every
// name shown is a valid 8.3 name in capitals, the names are unique and sorted after "." and
// "..", every entry that is not hidden shows exactly once, and each name opens its own entry,
// also after a name that would take its alias in a fresh view was added.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dosview/dos_names.h"
#include "fuzz_support.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::size_t MaxEntries = 64;
constexpr std::size_t MaxNameBytes = 255;
// Marks at the start of a piece of the input.
constexpr char ManyMark = '\x01';    // then a count and a name: that many names on one stem
constexpr char FolderMark = '\x02';  // then a name: a folder

struct Entry {
  std::string name;
  bool folder = false;
};

// The name with n put before its extension, so all of them share the stem.
std::string Numbered(const std::string& name, std::size_t n) {
  const std::size_t dot = name.rfind('.');
  const std::size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
  return name.substr(0, at) + " " + std::to_string(n) + name.substr(at);
}

std::vector<Entry> EntriesFrom(const std::uint8_t* data, std::size_t size) {
  std::vector<Entry> entries;
  std::set<std::string> seen;
  const auto add = [&](std::string name, bool folder) {
    if (name.size() > MaxNameBytes) name.resize(MaxNameBytes);
    if (name.empty() || name == "." || name == ".." || entries.size() == MaxEntries) return;
    if (seen.insert(name).second) entries.push_back({name, folder});
  };
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find_first_of(std::string_view("/\0", 2), start);
    if (end == std::string_view::npos) end = input.size();
    const std::string piece(input.substr(start, end - start));
    start = end + 1;
    if (piece.size() >= 2 && piece[0] == ManyMark) {
      const std::size_t count = static_cast<unsigned char>(piece[1]) % 40 + 2;
      for (std::size_t n = 0; n < count; ++n) add(Numbered(piece.substr(2), n), false);
    } else if (!piece.empty() && piece[0] == FolderMark) {
      add(piece.substr(1), true);
    } else {
      add(piece, false);
    }
  }
  return entries;
}

// Each file holds a tag of its own name, so an open shows which entry it reached.
std::string Tag(const std::string& name) {
  return "#" + std::to_string(std::hash<std::string>{}(name) % 1'000'000'007);
}

bool Make(const Entry& entry) {
  if (entry.folder) return mkdir(entry.name.c_str(), 0755) == 0;
  const int fd = open(entry.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string content = Tag(entry.name) + ";";
  const bool written =
      write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(fd);
  return written;
}

// What the folder holds (name, and whether a folder), as the inputs so far left it. Successive
// inputs share most names, so only the difference is removed and made.
std::map<std::string, bool> made;

void MakeFolderHold(const std::vector<Entry>& entries) {
  std::map<std::string, bool> wanted;
  for (const Entry& entry : entries) wanted.emplace(entry.name, entry.folder);
  for (auto it = made.begin(); it != made.end();) {
    const auto keep = wanted.find(it->first);
    if (keep != wanted.end() && keep->second == it->second) {
      ++it;
      continue;
    }
    unlinkat(AT_FDCWD, it->first.c_str(), it->second ? AT_REMOVEDIR : 0);
    it = made.erase(it);
  }
  for (const Entry& entry : entries) {
    if (made.contains(entry.name)) continue;
    fuzz::Require(Make(entry), "the host takes the name");
    made.emplace(entry.name, entry.folder);
  }
}

std::string ReadThrough(const std::string& dosName) {
  TextFile file;
  file.Assign(dosName);
  file.Reset();
  std::string content;
  for (std::uint8_t c = file.ReadChar(); c != 26 && c != ';' && content.size() < 16;
       c = file.ReadChar()) {
    content += static_cast<char>(c);
  }
  file.Close();
  fuzz::Require(IOResult() == 0, "every shown file name opens");
  return content;
}

// Each shown name reaches the entry it was shown for: a file by its content, a folder by name.
void CheckEachOpensItsOwn(const std::map<std::string, std::size_t>& shown,
                          const std::vector<Entry>& entries) {
  for (const auto& [dosName, index] : shown) {
    const Entry& entry = entries[index];
    if (entry.folder) {
      fuzz::Require(dos::HostPath(dosName) == std::filesystem::path(entry.name),
                    "every shown folder name leads to its own folder");
    } else {
      fuzz::Require(ReadThrough(dosName) == Tag(entry.name),
                    "every shown file name opens its own file");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = fuzz::Scratch("korvantis-dos-view-fuzz");
  fuzz::InFolder inside(folder);
  std::vector<Entry> entries = EntriesFrom(data, size);
  MakeFolderHold(entries);
  std::map<std::string, std::size_t> byHostName;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name[0] != '.') byHostName.emplace(entries[i].name, i);
  }

  std::vector<std::string> listed;
  SearchRec record;
  FindFirst("*.*", Directory, record);
  while (DosError == 0) {
    listed.push_back(record.Name);
    FindNext(record);
  }
  fuzz::Require(listed.size() >= 2 && listed[0] == "." && listed[1] == "..",
                "the listing starts with . and ..");
  fuzz::Require(listed.size() - 2 == byHostName.size(), "every entry not hidden shows");

  std::map<std::string, std::size_t> shown;  // DOS name -> entry
  std::set<std::size_t> reached;
  for (std::size_t k = 2; k < listed.size(); ++k) {
    const std::string& name = listed[k];
    fuzz::Require(dos::detail::IsDosName(name) && dos::detail::Capitalised(name) == name,
                  "every shown name is an 8.3 name in capitals");
    fuzz::Require(k == 2 || listed[k - 1] < name, "the names are unique and sorted");
    const std::filesystem::path host = dos::HostPath(name);
    const auto found = byHostName.find(host.string());
    fuzz::Require(found != byHostName.end(), "every shown name stands for a listed entry");
    fuzz::Require(reached.insert(found->second).second, "no two names stand for one entry");
    shown.emplace(name, found->second);
  }

  // A name that sorts first and has the same stem would take an alias in a fresh look at the
  // folder; the names already shown keep their entries.
  for (const auto& [dosName, index] : shown) {
    if (dosName.find('~') == std::string::npos || entries[index].folder) continue;
    const Entry late{"\x01" + entries[index].name.substr(0, MaxNameBytes - 1), false};
    if (!made.contains(late.name) && Make(late)) {
      entries.push_back(late);
      made.emplace(late.name, false);
    }
    break;
  }
  CheckEachOpensItsOwn(shown, entries);
  return 0;
}
