// SPDX-License-Identifier: MIT
// Host names beyond ASCII and the host's own path syntax, on every system the program runs on:
// UTF-8 names listed as aliases and opened through them, saved files named as built, the
// separators of the host, a folder named like an icon and a file replaced after it was listed.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "dosview/path_separators.h"
#include "dosview/utf8_path.h"
#include "export/output_path.h"
#include "harness/harness.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_file_source.h"
#include "toolkit/program_state.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* Cafe = "caf\xC3\xA9.ico";                // café.ico
constexpr const char* Japan = "\xE6\x97\xA5\xE6\x9C\xAC.ico";  // 日本.ico
constexpr const char* JapanFolder = "\xE6\x97\xA5\xE6\x9C\xAC icons";

void Put(const std::string& utf8Name, const std::string& bytes) {
  harness::WriteFile(PathFromUtf8(utf8Name), bytes);
}

std::string Take(const std::string& utf8Name) {
  return harness::ReadFile(PathFromUtf8(utf8Name));
}

struct Found {
  std::string name;
  std::uint8_t attr;
  std::int32_t size;
  bool operator==(const Found&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.name << " attr " << int{f.attr} << " size " << f.size;
  }
};

std::vector<Found> Search(std::string_view pattern, std::uint8_t attr = Directory) {
  std::vector<Found> found;
  SearchRec rec;
  FindFirst(pattern, attr, rec);
  while (DosError == 0) {
    found.push_back({rec.Name, rec.Attr, rec.Size});
    FindNext(rec);
  }
  return found;
}

std::string ReadThrough(std::string_view dosName) {
  ByteFile file;
  file.Assign(dosName);
  file.Reset(1);
  if (IOResult() != 0) return "<no open>";
  std::string bytes(static_cast<std::size_t>(file.FileSize()), '\0');
  file.BlockRead(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  file.Close();
  return IOResult() == 0 ? bytes : "<no read>";
}

void WriteThrough(const std::string& path, const std::string& bytes) {
  ByteFile file;
  file.Assign(path);
  file.Rewrite(1);
  file.BlockWrite(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  file.Close();
}

class HostNamesTest : public harness::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    Put(Cafe, "cafe bytes");
    Put(Japan, "japan bytes!");
    Put("flower.ico", "flower");
    fs::create_directory("FOLDER.ICO");
  }
};

TEST_F(HostNamesTest, NamesBeyondAsciiListAsAliasesAndOpenThroughThem) {
  const std::vector<Found> expected = {
      {".", Directory, 0},  {"..", Directory, 0},         {"CAF~1.ICO", 0, 10},
      {"FLOWER.ICO", 0, 6}, {"FOLDER.ICO", Directory, 0}, {"~1.ICO", 0, 12},
  };
  EXPECT_EQ(Search("*.*"), expected);
  EXPECT_EQ(Search("*.ICO", 0),
            (std::vector<Found>{{"CAF~1.ICO", 0, 10}, {"FLOWER.ICO", 0, 6}, {"~1.ICO", 0, 12}}));

  EXPECT_EQ(ReadThrough("CAF~1.ICO"), "cafe bytes");
  EXPECT_EQ(ReadThrough("~1.ICO"), "japan bytes!");
  EXPECT_EQ(ReadThrough("caf~1.ico"), "cafe bytes");  // any case, as DOS takes names
  DosFileSource japan("~1.ICO");
  ASSERT_EQ(japan.Error(), 0);
  EXPECT_EQ(japan.Size(), 12u);

  // The view gives the host names back as they are, for the converter and a dropped file.
  std::vector<std::string> hostNames;
  for (const dos::DosEntry& entry : dos::ListDosView(".")) {
    hostNames.push_back(Utf8OfPath(entry.hostName));
  }
  std::sort(hostNames.begin(), hostNames.end());
  EXPECT_EQ(hostNames, (std::vector<std::string>{"FOLDER.ICO", Cafe, "flower.ico", Japan}));
  // Without the listing, the alias still finds its entry.
  EXPECT_EQ(Utf8OfPath(dos::HostPath("~1.ICO")), Japan);
}

TEST_F(HostNamesTest, SavedFilesAreNamedAsBuiltInTheStartFolderWhateverItIsCalled) {
  fs::create_directory(PathFromUtf8(JapanFolder));
  ASSERT_EQ(TryChDir(JapanFolder), 0);
  GetDir(0, StartDirectory);
  EXPECT_EQ(StartDirectory, Utf8OfPath(fs::current_path()));
  const std::string bmp = OutputPath("CAF~1", ".bmp");
  EXPECT_EQ(bmp, StartDirectory + dos::PreferredSeparator + "x_CAF~1.bmp");
  WriteThrough(bmp, "saved bmp");
  WriteThrough(OutputPath("~1", ".64P"), "saved 64P");
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::DirectoryNames(), (std::vector<std::string>{"x_CAF~1.bmp", "x_~1.64P"}));
  ASSERT_EQ(TryChDir(".."), 0);
  EXPECT_EQ(Take(std::string(JapanFolder) + "/x_CAF~1.bmp"), "saved bmp");
  EXPECT_EQ(Take(std::string(JapanFolder) + "/x_~1.64P"), "saved 64P");
  StartDirectory.clear();
}

TEST_F(HostNamesTest, AFolderNamedLikeAnIconIsEnteredNeverOpenedNorReplaced) {
  EXPECT_EQ(ReadThrough("FOLDER.ICO"), "<no open>");
  ByteFile file;
  file.Assign("FOLDER.ICO");
  file.Reset(1);
  EXPECT_EQ(IOResult(), AccessDenied);
  EXPECT_EQ(DosFileSource("FOLDER.ICO").Error(), AccessDenied);
  file.Assign("FOLDER.ICO");
  file.Rewrite(1);
  EXPECT_EQ(IOResult(), AccessDenied);
  EXPECT_TRUE(fs::is_directory("FOLDER.ICO"));
  EXPECT_EQ(TryChDir("FOLDER.ICO"), 0);
  EXPECT_EQ(fs::current_path(), dir.path() / "FOLDER.ICO");
}

TEST_F(HostNamesTest, AFileReplacedAfterTheListingOpensWithWhatItHoldsNow) {
  ASSERT_EQ(Search("*.ICO", 0).size(), 3u);
  // Replaced as a careful writer replaces it: written beside, then renamed over.
  Put("new.tmp", "a new cafe icon");
  fs::rename("new.tmp", PathFromUtf8(Cafe));
  EXPECT_EQ(ReadThrough("CAF~1.ICO"), "a new cafe icon");
  // Gone since the listing: the listed name no longer opens.
  fs::remove(PathFromUtf8(Japan));
  ByteFile file;
  file.Assign("~1.ICO");
  file.Reset(1);
  EXPECT_EQ(IOResult(), FileNotFound);
  // And a save replaces an older file in one step.
  Put("x_FLOWER.bmp", "older");
  WriteThrough(Utf8OfPath(dir.path() / "x_FLOWER.bmp"), "newer");
  ASSERT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::ReadFile("x_FLOWER.bmp"), "newer");
}

TEST_F(HostNamesTest, APatternMayNameAFolderWithTheHostsSeparators) {
  Put("sub/inner.ico", "inner");
  std::vector<std::string> patterns = {std::string("sub") + dos::PreferredSeparator + "*.ICO",
                                       "sub/*.ICO"};
  for (const std::string& pattern : patterns) {
    EXPECT_EQ(Search(pattern, 0), (std::vector<Found>{{"INNER.ICO", 0, 5}})) << pattern;
  }
  // A name holding a separator is a path of its own, not an entry of this folder.
  EXPECT_EQ(ReadThrough(std::string("sub") + dos::PreferredSeparator + "inner.ico"), "inner");
}

TEST_F(HostNamesTest, TheStartFolderIsWrittenAsTheHostWritesIt) {
  std::string start;
  GetDir(0, start);
#ifdef _WIN32
  // C:\Users\..., a drive, a colon and a backslash.
  ASSERT_GE(start.size(), 3u);
  EXPECT_EQ(start.substr(1, 2), ":\\") << start;
#else
  EXPECT_EQ(start.front(), '/') << start;
#endif
  EXPECT_EQ(PathFromUtf8(start), dir.path());
}

TEST_F(HostNamesTest, WhatTheHostHidesIsNotListed) {
  Put(".hidden.ico", "dot");
#ifdef _WIN32
  // On Windows the hidden and system attributes hide an entry too, as in Explorer.
  Put("secret.ico", "hidden");
  Put("system.ico", "system");
  ASSERT_TRUE(SetFileAttributesW(L"secret.ico", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesW(L"system.ico", FILE_ATTRIBUTE_SYSTEM));
#endif
  EXPECT_EQ(Search("*.ICO", 0),
            (std::vector<Found>{{"CAF~1.ICO", 0, 10}, {"FLOWER.ICO", 0, 6}, {"~1.ICO", 0, 12}}));
}

// Windows lets a program hold a file so that others may only read it. A save over such a file
// is refused as access denied and leaves it as it was, with no temporary file beside it; a file
// held even against reading is refused at the open.
TEST_F(HostNamesTest, AFileAnotherProgramHoldsStaysAsItWas) {
#ifndef _WIN32
  GTEST_SKIP() << "Windows only: its sharing rules";
#else
  Put("x_FLOWER.bmp", "older");
  const HANDLE held = CreateFileW(L"x_FLOWER.bmp", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  WriteThrough("x_FLOWER.bmp", "newer");
  EXPECT_EQ(IOResult(), AccessDenied);
  CloseHandle(held);
  EXPECT_EQ(harness::ReadFile("x_FLOWER.bmp"), "older");
  for (const std::string& name : harness::DirectoryNames()) {
    EXPECT_NE(name.front(), '.') << "left behind: " << name;
  }

  const HANDLE locked = CreateFileW(L"flower.ico", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  ByteFile file;
  file.Assign("FLOWER.ICO");
  file.Reset(1);
  EXPECT_EQ(IOResult(), AccessDenied);
  CloseHandle(locked);
  EXPECT_EQ(ReadThrough("FLOWER.ICO"), "flower");
#endif
}

}  // namespace
