// SPDX-License-Identifier: MIT
#include "icons/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harness/harness.h"

namespace {

class DirectoryListingTest : public harness::MachineTest {
 protected:
  // Lists the current directory with extension and returns the names before the end marker.
  std::vector<std::string> List(const std::string& extension) {
    ListExtension = extension;
    EXPECT_EQ(Run([] { ListDirectory(); }), std::nullopt);
    std::vector<std::string> names;
    for (int slot = 1; slot < NameCount; ++slot) names.push_back(NameTable[slot]);
    return names;
  }

  // Every slot from the end marker to 999 is empty.
  static void ExpectEmptyFromEndMarker() {
    for (int slot = NameCount; slot <= NameSlots; ++slot) {
      ASSERT_EQ(NameTable[slot], "") << "slot " << slot;
    }
  }

  harness::TempDir dir;
};

struct ListingCase {
  const char* extension;
  std::vector<std::string> names;
};

TEST_F(DirectoryListingTest, ListsTheSearchInItsOrderAndEndsWithTheMarker) {
  fixtures::MakeEntries(dir.path(), {"A.ICO", "SUB/", "README", "LOGO.BMP"});
  const std::vector<ListingCase> cases = {
      {"*", {".", "..", "A.ICO", "LOGO.BMP", "README", "SUB"}},
      {"ICO", {"A.ICO"}},
      {"BMP", {"LOGO.BMP"}},
      {"XYZ", {}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(List(c.extension), c.names);
    EXPECT_EQ(NameCount, static_cast<int>(c.names.size()) + 1);
    ExpectEmptyFromEndMarker();
  }
}

TEST_F(DirectoryListingTest, AShorterListingLeavesNoOldNamesBehind) {
  fixtures::MakeNumberedFiles(dir.path() / "BIG", 40);
  fixtures::MakeEntries(dir.path() / "SMALL", {"ONE.ICO"});
  std::filesystem::current_path(dir.path() / "BIG");
  ASSERT_EQ(List("*").size(), 42u);
  std::filesystem::current_path(dir.path() / "SMALL");
  EXPECT_EQ(List("*"), (std::vector<std::string>{".", "..", "ONE.ICO"}));
  EXPECT_EQ(NameCount, 4);
  ExpectEmptyFromEndMarker();
}

TEST_F(DirectoryListingTest, AnEmptyDirectoryStillListsItsOwnEntries) {
  EXPECT_EQ(List("*"), (std::vector<std::string>{".", ".."}));
  EXPECT_TRUE(List("ICO").empty());
  EXPECT_EQ(NameCount, 1);
  EXPECT_EQ(NameTable[1], "");
}

// 1,200 entries are all listed: the first 998 names where a table of 999 slots held them, the
// rest after them, and the end marker after the last.
TEST_F(DirectoryListingTest, AFolderPast998NamesIsListedWhole) {
  fixtures::MakeNumberedFiles(dir.path() / "BIG", 1200);
  std::filesystem::current_path(dir.path() / "BIG");
  const std::vector<std::string> names = List("*");
  ASSERT_EQ(names.size(), 1202u);
  EXPECT_EQ(NameCount, 1203);
  EXPECT_EQ(NameTable[1], ".");
  EXPECT_EQ(NameTable[3], "F0001.TXT");
  EXPECT_EQ(NameTable[998], "F0996.TXT");
  EXPECT_EQ(NameTable[999], "F0997.TXT");
  EXPECT_EQ(NameTable[1202], "F1200.TXT");
  EXPECT_EQ(NameTable[1203], "");

  // A listing after it leaves none of its names in any slot.
  fixtures::MakeEntries(dir.path() / "SMALL", {"ONE.ICO"});
  std::filesystem::current_path(dir.path() / "SMALL");
  EXPECT_EQ(List("*"), (std::vector<std::string>{".", "..", "ONE.ICO"}));
  for (std::size_t slot = 4; slot < NameTable.size(); ++slot) {
    ASSERT_EQ(NameTable[slot], "") << "slot " << slot;
  }
  ExpectEmptyFromEndMarker();

  // Around the old limit, each count ends at its own marker.
  for (const int count : {997, 998, 999}) {
    harness::TempDir other;
    fixtures::MakeNumberedFiles(other.path(), count, "ICO");
    EXPECT_EQ(List("ICO").size(), static_cast<std::size_t>(count));
    EXPECT_EQ(NameCount, count + 1);
    EXPECT_EQ(NameTable[static_cast<std::size_t>(NameCount)], "");
  }
}

}  // namespace
