// SPDX-License-Identifier: MIT
// The DOS view of a messy host directory: which names it shows, in which order, and that every
// name shown leads back to its own entry.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dosview/dos_names.h"
#include "dosview/utf8_path.h"
#include "harness/file_access.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "hosts/headless/headless_host.h"
#include "platform/dos/dos.h"

namespace fs = std::filesystem;

namespace {

struct ViewCase {
  const char* hostName;
  const char* dosName;  // nullptr: left out of the view
  bool directory;
  // What a Linux folder may hold and a Windows one can't: names that differ only in case or
  // end in a dot, bytes that are no UTF-8, a FIFO, symbolic links.
  bool linuxOnly = false;
};

// One directory holding every kind of name at once, so aliases that depend on each other are
// all in play. Each file holds its own host name, so an open shows which entry it reached.
const ViewCase MessyDirectory[] = {
    {"flower.ico", "FLOWER.ICO", false},
    {"Mixed.Ico", "MIXED.ICO", false},
    {"README", "README", false},
    {"My Favourite Icon.ico", "MYFAVO~1.ICO", false},
    {"My Favourite Iris.ico", "MYFAVO~2.ICO", false},
    {"verylongname.ico", "VERYLO~1.ICO", false},
    {"short.icon", "SHORT~1.ICO", false},
    {"archive.tar.gz", "ARCHIV~1.GZ", false},
    {"photo album", "PHOTOA~1", true},
    {"\xff\xfe"
     "bad.ico",
     "BAD~1.ICO", false, true},
    {"\xe6\x97\xa5\xe6\x9c\xac.ico", "~1.ICO", false},
    {"name.", "NAME~1", false, true},
    {"A.ICO", "A.ICO", false},
    {"a.ico", "A~1.ICO", false, true},
    {"B.ico", "B.ICO", false},
    {"b.Ico", "B~1.ICO", false, true},
    {"ab~1.txt", "AB~1.TXT", false},
    {"a b.txt", "AB~2.TXT", false},
    {"OLD.ICO", "OLD.ICO", true},
    {"sub", "SUB", true},
    {"link.ico", "LINK.ICO", false, true},
    {".hidden", nullptr, false},
    {".hidden dir", nullptr, true},
    {"dangling", nullptr, false, true},
    {"pipe", nullptr, false, true},
};

// The cases this host can hold.
std::vector<ViewCase> MessyHere() {
  std::vector<ViewCase> cases;
  for (const ViewCase& c : MessyDirectory) {
    if (!c.linuxOnly || harness::LinuxOnlyCases) cases.push_back(c);
  }
  return cases;
}

void BuildMessyDirectory() {
  for (const ViewCase& c : MessyHere()) {
    std::string name = c.hostName;
    if (name == "dangling") {
      fs::create_symlink("nowhere", name);
    } else if (name == "pipe") {
#ifndef _WIN32
      ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
#endif
    } else if (name == "link.ico") {
      fs::create_symlink("flower.ico", name);
    } else if (c.directory) {
      fs::create_directory(PathFromUtf8(name));
    } else {
      harness::WriteFile(PathFromUtf8(name), name);
    }
  }
}

std::vector<std::string> Search(std::string_view pattern, std::uint8_t attr = Directory) {
  std::vector<std::string> names;
  SearchRec rec;
  FindFirst(pattern, attr, rec);
  while (DosError == 0) {
    names.push_back(rec.Name);
    FindNext(rec);
  }
  return names;
}

class DosViewTest : public harness::FileTest {};

TEST_F(DosViewTest, ShowsEveryNameAsItsDosNameSortedAfterTheOwnEntries) {
  BuildMessyDirectory();
  std::vector<std::string> expected;
  for (const ViewCase& c : MessyHere()) {
    if (c.dosName != nullptr) expected.push_back(c.dosName);
  }
  std::sort(expected.begin(), expected.end());
  expected.insert(expected.begin(), {".", ".."});
  EXPECT_EQ(Search("*.*"), expected);
  EXPECT_EQ(DosError, NoMoreFiles);

  const std::vector<ViewCase> here = MessyHere();
  std::map<std::string, const ViewCase*> byHost;
  for (const ViewCase& c : here) byHost[c.hostName] = &c;
  std::vector<dos::DosEntry> view = dos::ListDosView(".");
  ASSERT_EQ(view.size(), expected.size() - 2);
  for (const dos::DosEntry& entry : view) {
    const ViewCase& c = *byHost.at(Utf8OfPath(entry.hostName));
    EXPECT_EQ(entry.dosName, c.dosName) << c.hostName;
    EXPECT_EQ(entry.isDirectory, c.directory) << c.hostName;
    EXPECT_LE(entry.dosName.size(), 12u);
  }
}

TEST_F(DosViewTest, EveryListedNameLeadsBackToItsOwnEntry) {
  BuildMessyDirectory();
  std::map<std::string, std::string> hostOf;
  for (const ViewCase& c : MessyHere()) {
    if (c.dosName != nullptr) hostOf[c.dosName] = c.hostName;
  }
  const fs::path here = fs::current_path();
  for (const std::string& name : Search("*.*")) {
    if (name == "." || name == "..") continue;
    const std::string& host = hostOf.at(name);
    EXPECT_EQ(Utf8OfPath(dos::HostPath(name)), host) << name;
    if (fs::is_directory(PathFromUtf8(host))) {
      ASSERT_EQ(TryChDir(name), 0) << name;
      EXPECT_EQ(fs::current_path(), here / PathFromUtf8(host));
      fs::current_path(here);
    } else {
      ByteFile file;
      file.Assign(name);
      file.Reset(1);
      ASSERT_EQ(IOResult(), 0) << name;
      std::string bytes(static_cast<std::size_t>(file.FileSize()), '\0');
      file.BlockRead(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
      file.Close();
      ASSERT_EQ(IOResult(), 0) << name;
      EXPECT_EQ(bytes, name == "LINK.ICO" ? std::string("flower.ico") : host) << name;
    }
  }
}

TEST_F(DosViewTest, NamesResolveExactlyThenIgnoringCaseThenByAlias) {
  KORVANTIS_LINUX_ONLY("names that differ only in case, and links that lead nowhere");
  BuildMessyDirectory();
  struct Lookup {
    const char* name;
    const char* host;
  };
  const Lookup lookups[] = {
      {"a.ico", "a.ico"},
      {"A.ICO", "A.ICO"},
      {"b.ico", "B.ico"},
      {"b~1.ico", "b.Ico"},
      {"mixed.ico", "Mixed.Ico"},
      {"my favourite icon.ICO", "My Favourite Icon.ico"},
      {".", "."},
      {"..", ".."},
      {"NOSUCH.ICO", "NOSUCH.ICO"},
      {"sub/../flower.ico", "sub/../flower.ico"},
      {"DANGLING", "DANGLING"},
      {".hidden", ".hidden"},
  };
  for (const Lookup& l : lookups) EXPECT_EQ(dos::HostPath(l.name).string(), l.host) << l.name;
}

TEST_F(DosViewTest, ADirectoryWithAnIconExtensionIsAnIconToThePattern) {
  BuildMessyDirectory();
  std::vector<std::string> icons = Search("*.ICO");
  EXPECT_NE(std::find(icons.begin(), icons.end(), "OLD.ICO"), icons.end());
  EXPECT_EQ(std::find(icons.begin(), icons.end(), "."), icons.end());
  for (const std::string& name : icons) EXPECT_EQ(name.substr(name.size() - 4), ".ICO");
  // Without the directory attribute only files come back.
  std::vector<std::string> files = Search("*.*", 0);
  for (const char* gone : {".", "..", "OLD.ICO", "SUB", "PHOTOA~1"}) {
    EXPECT_EQ(std::find(files.begin(), files.end(), gone), files.end()) << gone;
  }
  EXPECT_NE(std::find(files.begin(), files.end(), "FLOWER.ICO"), files.end());
}

TEST_F(DosViewTest, SearchRecordCarriesAttributeAndSize) {
  harness::WriteFile("data.bin", std::string(300, 'x'));
  fs::create_directory("inner");
  SearchRec rec;
  FindFirst("*.*", Directory, rec);
  std::map<std::string, std::pair<int, int>> seen;
  while (DosError == 0) {
    seen[rec.Name] = {rec.Attr, rec.Size};
    FindNext(rec);
  }
  EXPECT_EQ(seen.at("DATA.BIN"), std::make_pair(0, 300));
  EXPECT_EQ(seen.at("INNER"), std::make_pair(int{Directory}, 0));
  EXPECT_EQ(seen.at(".."), std::make_pair(int{Directory}, 0));
  // Past the end the search stays ended.
  FindNext(rec);
  EXPECT_EQ(DosError, NoMoreFiles);
}

TEST_F(DosViewTest, SearchErrors) {
  SearchRec rec;
  FindFirst("*.ICO", Directory, rec);
  EXPECT_EQ(DosError, NoMoreFiles);  // an empty directory
  EXPECT_EQ(Search("*.*"), (std::vector<std::string>{".", ".."}));
  FindFirst("nowhere/*.*", Directory, rec);
  EXPECT_EQ(DosError, PathNotFound);
  harness::WriteFile("plain", "x");
  FindFirst("plain/*.*", Directory, rec);
  EXPECT_EQ(DosError, PathNotFound);
}

TEST_F(DosViewTest, TwoThousandLongNamesAllListedSortedAndUnique) {
  constexpr int Count = 2000;
  for (int i = 0; i < Count; ++i) {
    harness::WriteFile("icon number " + std::to_string(i) + ".ico", std::to_string(i));
  }
  std::vector<std::string> names = Search("*.ICO");
  ASSERT_EQ(names.size(), std::size_t{Count});
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const std::string& name : names) {
    EXPECT_TRUE(dos::detail::IsDosName(name)) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".ICO");
  }
  EXPECT_EQ(names.front(), "ICONNU~1.ICO");
  EXPECT_EQ(names.back(), "ICO~2000.ICO");
  // A sample of them opens the file it stands for.
  for (std::size_t i = 0; i < names.size(); i += 499) {
    std::string host = dos::HostPath(names[i]).string();
    EXPECT_EQ(host.rfind("icon number ", 0), 0u) << names[i];
    EXPECT_EQ(harness::ReadFile(host), host.substr(12, host.size() - 16));
  }
}

// Makes the current folder an hour old, as if nothing had changed in it for long.
void AgeHere() {
#ifdef _WIN32
  const HANDLE folder = CreateFileW(L".", FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  ticks.QuadPart -= 3600ull * 10'000'000;
  const FILETIME longAgo{ticks.LowPart, ticks.HighPart};
  EXPECT_TRUE(SetFileTime(folder, nullptr, &longAgo, &longAgo));
  CloseHandle(folder);
#else
  const timespec longAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, ".", longAgo, 0), 0);
#endif
}

TEST_F(DosViewTest, ChangesToTheDirectoryShowAtOnce) {
  harness::WriteFile("My Favourite Icon.ico", "first");
  // An old directory, whose view may be kept between lookups.
  AgeHere();
  EXPECT_EQ(dos::HostPath("MYFAVO~1.ICO").string(), "My Favourite Icon.ico");
  EXPECT_EQ(dos::HostPath("MYFAVO~1.ICO").string(), "My Favourite Icon.ico");
  harness::WriteFile("My Favourite Frog.ico", "second");  // takes ~1 from the icon
  EXPECT_EQ(dos::HostPath("MYFAVO~1.ICO").string(), "My Favourite Frog.ico");
  EXPECT_EQ(dos::HostPath("MYFAVO~2.ICO").string(), "My Favourite Icon.ico");
  AgeHere();
  EXPECT_EQ(dos::HostPath("MYFAVO~2.ICO").string(), "My Favourite Icon.ico");
  fs::remove("My Favourite Frog.ico");
  EXPECT_EQ(dos::HostPath("MYFAVO~1.ICO").string(), "My Favourite Icon.ico");
  EXPECT_EQ(dos::HostPath("MYFAVO~2.ICO").string(), "MYFAVO~2.ICO");
  // Another directory with the same names is another view.
  fs::create_directory("other");
  harness::WriteFile("other/My Favourite Toad.ico", "third");
  fs::current_path("other");
  EXPECT_EQ(dos::HostPath("MYFAVO~1.ICO").string(), "My Favourite Toad.ico");
}

// A listed alias keeps opening the file it was listed for when a name added afterwards would
// take the alias over; once that file has gone, the alias opens nothing.
TEST_F(DosViewTest, AListedNameOpensTheEntryItWasListedFor) {
  harness::WriteFile("My Favourite Icon.ico", "I");
  ASSERT_EQ(Search("*.*"), (std::vector<std::string>{".", "..", "MYFAVO~1.ICO"}));
  harness::WriteFile("My Favourite Apple.ico", "A");  // ~1 in a fresh view
  const auto firstChar = [](const char* name) {
    TextFile file;
    file.Assign(name);
    file.Reset();
    const int c = file.ReadChar();
    file.Close();
    const int result = IOResult();
    return result == 0 ? c : -result;
  };
  EXPECT_EQ(dos::HostPath("MYFAVO~1.ICO").string(), "My Favourite Icon.ico");
  EXPECT_EQ(firstChar("MYFAVO~1.ICO"), 'I');
  fs::remove("My Favourite Icon.ico");
  EXPECT_EQ(firstChar("MYFAVO~1.ICO"), -FileNotFound);
  // A new listing shows the folder as it is now.
  ASSERT_EQ(Search("*.*"), (std::vector<std::string>{".", "..", "MYFAVO~1.ICO"}));
  EXPECT_EQ(firstChar("MYFAVO~1.ICO"), 'A');
  // The listing belongs to its folder: elsewhere names go by that folder's own view.
  fs::create_directory("other");
  harness::WriteFile("other/My Favourite Toad.ico", "T");
  fs::current_path("other");
  EXPECT_EQ(firstChar("MYFAVO~1.ICO"), 'T');
}

// A folder that can be entered but not read (mode 0311 to anyone but its owner) still lists
// "." and "..", and ".." leads back.
TEST_F(DosViewTest, AFolderThatCannotBeReadStillListsItsOwnEntries) {
  KORVANTIS_LINUX_ONLY("POSIX permission bits");
  fs::create_directory("locked");
  harness::WriteFile("locked/A.ICO", "x");
  fs::permissions("locked", static_cast<fs::perms>(0311));
  harness::PermissionsBind bound;
  ASSERT_TRUE(bound.ok());
  ASSERT_EQ(TryChDir("locked"), 0);
  EXPECT_EQ(Search("*.*"), (std::vector<std::string>{".", ".."}));
  SearchRec rec;
  FindFirst("*.ICO", Directory, rec);
  EXPECT_EQ(DosError, AccessDenied);
  FindFirst("*.*", 0, rec);  // files only: nothing to show
  EXPECT_EQ(DosError, AccessDenied);
  EXPECT_EQ(TryChDir(".."), 0);
  EXPECT_EQ(Search("*.*"), (std::vector<std::string>{".", "..", "LOCKED"}));
}

// Aliases as they were given before they were found in one step: each entry without a plain
// name, in byte order of host names, tries the numbers of its stem one by one from the last
// one given, skipping every name already taken.
std::map<std::string, std::string> AliasesOneByOne(std::vector<std::string> hostNames) {
  using namespace dos::detail;
  std::sort(hostNames.begin(), hostNames.end());
  std::map<std::string, std::string> dosOf;
  std::set<std::string> taken;
  for (const std::string& host : hostNames) {
    if (IsDosName(host) && Capitalised(host) == host && taken.insert(host).second)
      dosOf[host] = host;
  }
  for (const std::string& host : hostNames) {
    if (dosOf.count(host) != 0 || !IsDosName(host)) continue;
    if (taken.insert(Capitalised(host)).second) dosOf[host] = Capitalised(host);
  }
  std::map<std::string, unsigned> next;
  for (const std::string& host : hostNames) {
    if (dosOf.count(host) != 0) continue;
    unsigned& number = next.try_emplace(AliasStem(host), 1).first->second;
    for (; number <= 9'999'999; ++number) {
      if (taken.insert(AliasFor(host, number)).second) {
        dosOf[host] = AliasFor(host, number);
        break;
      }
    }
  }
  return dosOf;
}

// A different run of characters no DOS name holds for every i, so names that differ only by
// it share one stem.
std::string Filler(int i) {
  constexpr std::string_view Disallowed = " +,;=";
  std::string filler;
  do {
    filler += Disallowed[static_cast<std::size_t>(i % 5)];
    i /= 5;
  } while (i > 0);
  return filler;
}

std::map<std::string, std::string> ViewOfHere() {
  std::map<std::string, std::string> dosOf;
  for (const dos::DosEntry& entry : dos::ListDosView(".")) {
    dosOf[entry.hostName.string()] = entry.dosName;
  }
  return dosOf;
}

// Folders whose aliases crowd each other: hash-style names whose six-character stems shorten
// to the same prefix once the numbers grow, stems of one or two characters, plain names that
// read like aliases and take their numbers, a "~" inside a name, names differing in case only.
TEST_F(DosViewTest, AliasesAreTheOnesGivenOneByOne) {
  std::vector<std::vector<std::string>> folders(4);
  for (unsigned i = 0; i < 1500; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "imgx_%08x.ico", (i * 2654435761u) & 0xffffffffu);
    folders[0].push_back(name);
  }
  for (int i = 0; i < 1200; ++i) {
    const std::string n = std::to_string(i);
    folders[1].push_back("abcdef_" + n + ".ico");
    folders[1].push_back("abcde" + std::string(1, static_cast<char>('g' + i % 7)) + "_" + n +
                         ".ico");
  }
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    folders[2].push_back("a" + Filler(i) + "b.txt");
    folders[2].push_back("x" + Filler(i) + "yzlong.txt");
    folders[2].push_back("q~" + n + " q.txt");
    if (i % 3 == 0) folders[2].push_back("AB~" + std::to_string(i / 3 + 1) + ".TXT");
    if (i % 5 == 0) folders[2].push_back("XYZLO~" + std::to_string(i / 5 + 10) + ".TXT");
    if (i % 7 == 0) folders[2].push_back("xyzl~" + std::to_string(2 * i + 100) + ".txt");
    if (i % 4 == 0) folders[2].push_back("ab~" + std::to_string(i + 2) + ".txt");
  }
  // Leading zeros: no alias is written so.
  folders[2].insert(folders[2].end(), {"AB~07.TXT", "AB~0200.TXT"});
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(i);
    folders[3].push_back("Name" + n + ".Ico");
    folders[3].push_back("NAME" + n + ".ICO");
    folders[3].push_back("name" + n + ".ico");
    folders[3].push_back("n" + n + " extension.icon");
    folders[3].push_back("no extension " + n);
  }
  for (std::size_t f = 0; f < folders.size(); ++f) {
    SCOPED_TRACE("folder " + std::to_string(f));
    // Linux only: folders 2 and 3 hold names that differ only in case, as no Windows folder can.
    if (f >= 2 && !harness::LinuxOnlyCases) continue;
    const fs::path folder = dir.path() / ("folder" + std::to_string(f));
    fs::create_directory(folder);
    fs::current_path(folder);
    for (const std::string& name : folders[f]) harness::WriteFile(name, "");
    const std::map<std::string, std::string> expected = AliasesOneByOne(folders[f]);
    ASSERT_EQ(expected.size(), folders[f].size());
    EXPECT_EQ(ViewOfHere(), expected);
  }
}

// Two stems that share five characters: nine aliases each, then both want ABCDE~10.
TEST_F(DosViewTest, StemsThatShortenAlikeTakeTurnsAtTheLongerNumbers) {
  for (int i = 0; i < 11; ++i) {
    harness::WriteFile("abcde1 " + std::to_string(100 + i) + ".ico", "");
    harness::WriteFile("abcde2 " + std::to_string(100 + i) + ".ico", "");
  }
  const std::map<std::string, std::string> view = ViewOfHere();
  EXPECT_EQ(view.at("abcde1 100.ico"), "ABCDE1~1.ICO");
  EXPECT_EQ(view.at("abcde1 108.ico"), "ABCDE1~9.ICO");
  EXPECT_EQ(view.at("abcde1 109.ico"), "ABCDE~10.ICO");
  EXPECT_EQ(view.at("abcde1 110.ico"), "ABCDE~11.ICO");
  EXPECT_EQ(view.at("abcde2 100.ico"), "ABCDE2~1.ICO");
  EXPECT_EQ(view.at("abcde2 109.ico"), "ABCDE~12.ICO");
  EXPECT_EQ(view.at("abcde2 110.ico"), "ABCDE~13.ICO");
}

// The fault: a lookup that took the nearest listed name, or a prefix of one, opened a file
// the program never showed under that name.
TEST_F(DosViewTest, ANameNeverListedOpensNothing) {
  for (const char* name :
       {"ABC.ICO", "ABD.ICO", "abcdefgh.ico", "My Favourite Icon.ico", "README", "sub dir"}) {
    harness::WriteFile(name, name);
  }
  const char* neverListed[] = {"ABC.IC",        "ABC.ICA",     "AB.ICO",      "ABCD.ICO",
                               "ABC",           "ABCDEFG.ICO", "ABCDEFGH.IC", "MYFAVO~2.ICO",
                               "MYFAVO~10.ICO", "MYFAV~1.ICO", "MYFAVO~1.IC", "MYFAVO~1",
                               "MYFAVO~1.ICOX", "READM",       "README.",     "SUBDIR~2"};
  const auto opens = [](const char* name) {
    TextFile file;
    file.Assign(name);
    file.Reset();
    file.Close();
    return IOResult();
  };
  for (const bool listed : {false, true}) {
    if (listed) {
      ASSERT_EQ(Search("*.*"),
                (std::vector<std::string>{".", "..", "ABC.ICO", "ABCDEFGH.ICO", "ABD.ICO",
                                          "MYFAVO~1.ICO", "README", "SUBDIR~1"}));
    }
    for (const char* name : neverListed) {
      EXPECT_EQ(dos::HostPath(name).string(), name) << name << (listed ? ", listed" : "");
      EXPECT_EQ(opens(name), FileNotFound) << name << (listed ? ", listed" : "");
    }
  }
}

// A stop request (a signal) ends the program in the middle of reading a folder, in the search
// and in the lookup of one name alike.
TEST_F(DosViewTest, AStopRequestEndsAScan) {
  for (int i = 0; i < 3000; ++i) harness::WriteFile("icon " + std::to_string(i) + ".ico", "");
  const std::function<void()> scans[] = {
      [] { Search("*.*"); },
      [] { dos::HostPath("KORVANTI.99P"); },
      [] { dos::HostPath("ICON1~1.ICO"); },
  };
  for (const auto& scan : scans) {
    HeadlessHost host;
    host.RequestQuit(143);
    EXPECT_EQ(harness::RunOnMachine(host, scan), std::optional<int>(143));
  }
  HeadlessHost calm;
  EXPECT_EQ(harness::RunOnMachine(calm, scans[0]), std::nullopt);
}

TEST(DosNames, EightThreeNames) {
  struct NameCase {
    const char* name;
    bool valid;
  };
  constexpr NameCase cases[] = {
      {"A", true},          {"ABCDEFGH.ICO", true}, {"abcdefgh.ico", true},
      {"ABCDEFGHI", false}, {"A.ICON", false},      {"A.", false},
      {".ICO", false},      {"A.B.C", false},       {"A B.ICO", false},
      {"!#$%&'()", true},   {"-@^_`{}~.~", true},   {"A+B", false},
      {"A*B", false},       {"A\\B", false},        {"\xc3\xa9t\xc3\xa9", false},
      {"", false},
  };
  for (const NameCase& c : cases) EXPECT_EQ(dos::detail::IsDosName(c.name), c.valid) << c.name;
}

TEST(DosNames, AliasesKeepTheBaseWithinEightCharacters) {
  EXPECT_EQ(dos::detail::AliasFor("My Favourite Icon.ico", 1), "MYFAVO~1.ICO");
  EXPECT_EQ(dos::detail::AliasFor("My Favourite Icon.ico", 10), "MYFAV~10.ICO");
  EXPECT_EQ(dos::detail::AliasFor("My Favourite Icon.ico", 1000), "MYF~1000.ICO");
  EXPECT_EQ(dos::detail::AliasFor("a.b.c.d", 2), "ABC~2.D");
  EXPECT_EQ(dos::detail::AliasFor("x.++", 1), "X~1");
}

TEST(DosNames, WildcardsMatchBaseAndExtensionApart) {
  struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
  };
  constexpr MatchCase cases[] = {
      {"FLOWER.ICO", "*.ICO", true},
      {"FLOWER.ICO", "*.*", true},
      {"README", "*.*", true},
      {"README", "*.ICO", false},
      {".", "*.*", true},
      {"..", "*.*", true},
      {".", "*.ICO", false},
      {"..", "*.ICO", false},
      {"A.IC", "*.ICO", false},
      {"A.ICO", "*.ico", true},
      {"A.ICO", "A?.ICO", true},
      {"AB.ICO", "A?.ICO", true},
      {"ABC.ICO", "A?.ICO", false},
      {"AC.ICO", "A?C.ICO", false},
      {"ABC.ICO", "A?C.ICO", true},
      {"A.IC", "*.IC?", true},
      {"README", "*.", true},
      {"A.B", "*.", false},
      {"LONGNAME.ICO", "LONG*.ICO", true},
      {"LONGNAME.ICO", "LONG*X.ICO", true},
      {"FLOWER.ICO", "FLOWER.ICO", true},
      {"FLOWER.ICO", "FLOWER", false},
      {"X.ICO", "*.ICOX", true},
      {"X.BMP", "*.ICO", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(dos::detail::MatchesPattern(c.name, c.pattern), c.matches)
        << c.name << " against " << c.pattern;
  }
}

}  // namespace
