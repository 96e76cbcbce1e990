// SPDX-License-Identifier: MIT
// Paths as given, taken apart into the folder to list and the name in it, and put together
// again, by the host's rules: a backslash is part of a name on POSIX and a separator on Windows,
// where a drive ends a folder too.
#include <gtest/gtest.h>

#include <string>

#include "convert/path_names.h"

namespace {

struct Split {
  const char* path;
  const char* posixFolder;
  const char* posixName;
  const char* windowsFolder;
  const char* windowsName;
};

void PrintTo(const Split& c, std::ostream* out) {
  *out << c.path;
}

class PathNamesTest : public ::testing::TestWithParam<Split> {};

TEST_P(PathNamesTest, SplitIntoTheFolderToListAndTheName) {
  const Split& c = GetParam();
  const std::string path = c.path;
#ifdef _WIN32
  EXPECT_EQ(FolderOf(path), c.windowsFolder);
  EXPECT_EQ(path.substr(NameStart(path)), c.windowsName);
#else
  EXPECT_EQ(FolderOf(path), c.posixFolder);
  EXPECT_EQ(path.substr(NameStart(path)), c.posixName);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    PathNames, PathNamesTest,
    ::testing::Values(Split{"SUN.ICO", ".", "SUN.ICO", ".", "SUN.ICO"},
                      Split{"in/SUN.ICO", "in", "SUN.ICO", "in", "SUN.ICO"},
                      Split{"/SUN.ICO", "/", "SUN.ICO", "/", "SUN.ICO"},
                      Split{"in/meer/zon.ico", "in/meer", "zon.ico", "in/meer", "zon.ico"},
                      Split{"in\\SUN.ICO", ".", "in\\SUN.ICO", "in", "SUN.ICO"},
                      Split{"in/meer\\zon.ico", "in", "meer\\zon.ico", "in/meer", "zon.ico"},
                      Split{"\\SUN.ICO", ".", "\\SUN.ICO", "\\", "SUN.ICO"},
                      Split{"C:\\SUN.ICO", ".", "C:\\SUN.ICO", "C:\\", "SUN.ICO"},
                      Split{"C:SUN.ICO", ".", "C:SUN.ICO", "C:", "SUN.ICO"},
                      Split{"C:\\icons\\SUN.ICO", ".", "C:\\icons\\SUN.ICO", "C:\\icons",
                            "SUN.ICO"},
                      Split{"\\\\server\\share\\SUN.ICO", ".", "\\\\server\\share\\SUN.ICO",
                            "\\\\server\\share", "SUN.ICO"}));

struct Join {
  const char* folder;
  const char* posixPath;
  const char* windowsPath;
};

void PrintTo(const Join& c, std::ostream* out) {
  *out << c.folder;
}

class JoinedPathTest : public ::testing::TestWithParam<Join> {};

// With the separator the folder already uses, so that messages name files as they were given.
TEST_P(JoinedPathTest, PutsTheNameInTheFolder) {
  const Join& c = GetParam();
#ifdef _WIN32
  EXPECT_EQ(JoinedPath(c.folder, "SUN.ICO"), c.windowsPath);
#else
  EXPECT_EQ(JoinedPath(c.folder, "SUN.ICO"), c.posixPath);
#endif
}

INSTANTIATE_TEST_SUITE_P(PathNames, JoinedPathTest,
                         ::testing::Values(Join{"in", "in/SUN.ICO", "in\\SUN.ICO"},
                                           Join{"in/", "in/SUN.ICO", "in/SUN.ICO"},
                                           Join{"in/meer", "in/meer/SUN.ICO", "in/meer/SUN.ICO"},
                                           Join{"C:\\icons", "C:\\icons/SUN.ICO",
                                                "C:\\icons\\SUN.ICO"},
                                           Join{"C:\\", "C:\\/SUN.ICO", "C:\\SUN.ICO"},
                                           Join{"C:", "C:/SUN.ICO", "C:SUN.ICO"}));

}  // namespace
