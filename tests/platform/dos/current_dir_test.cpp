// SPDX-License-Identifier: MIT
// The current directory: GetDir gives the whole host path, TryChDir takes the names the
// listing shows and reports failures by code, ChDir stops the program on them.
#include <filesystem>
#include <string>

#include "dosview/utf8_path.h"
#include "harness/file_access.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/dos/dos.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

class CurrentDirTest : public harness::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    fs::create_directory("sub");
    fs::create_directory("Photo Album 2024");
    harness::WriteFile("flower.ico", "icon");
  }
};

TEST_F(CurrentDirTest, TryChDirCases) {
  struct ChDirCase {
    const char* name;
    int code;
    const char* lands;  // relative to the temporary directory; "<parent>" for ".."
  };
  constexpr ChDirCase cases[] = {
      {"sub", 0, "sub"},
      {"SUB", 0, "sub"},
      {"PHOTOA~1", 0, "Photo Album 2024"},
      {"photo album 2024", 0, "Photo Album 2024"},
      {"FLOWER.ICO", PathNotFound, ""},
      {"NOWHERE", PathNotFound, ""},
      {"flower.ico/x", PathNotFound, ""},
      {"", 0, ""},
      {".", 0, ""},
      {"..", 0, "<parent>"},
  };
  for (const ChDirCase& c : cases) {
    fs::current_path(dir.path());
    EXPECT_EQ(TryChDir(c.name), c.code) << c.name;
    std::string lands = c.lands;
    fs::path expected = lands == "<parent>" ? dir.path().parent_path()
                        : lands.empty()     ? dir.path()
                                            : dir.path() / lands;
    EXPECT_EQ(fs::current_path(), expected) << c.name;
    EXPECT_EQ(IOResult(), 0) << "TryChDir leaves nothing pending: " << c.name;
  }
}

TEST_F(CurrentDirTest, ChDirStopsTheProgramWhenTheDirectoryIsMissing) {
  try {
    ChDir("NOWHERE");
    FAIL() << "ChDir returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, PathNotFound);
    EXPECT_EQ(exit.message, "Runtime error 3 at ChDir NOWHERE");
  }
  EXPECT_EQ(fs::current_path(), dir.path());
  ChDir("SUB");
  EXPECT_EQ(fs::current_path(), dir.path() / "sub");
}

TEST_F(CurrentDirTest, GetDirGivesTheWholePathHoweverLong) {
#ifdef _WIN32
  // Windows keeps a current folder of at most 258 characters.
  constexpr int Depth = 5;
  constexpr std::size_t Longer = 150;
#else
  constexpr int Depth = 12;
  constexpr std::size_t Longer = 300;
#endif
  fs::path deep = dir.path();
  for (int i = 0; i < Depth; ++i) deep /= "a rather long folder name " + std::to_string(i);
  fs::create_directories(deep);
  fs::current_path(deep);
  std::string got;
  GetDir(0, got);
  EXPECT_GT(got.size(), Longer);
  EXPECT_EQ(got, Utf8OfPath(deep));
  ChDir(got);  // and it leads back there from anywhere
  EXPECT_EQ(fs::current_path(), deep);
}

// A removed directory keeps the path it had: what is meant for it fails there, and nothing
// lands in "." after a move.
TEST_F(CurrentDirTest, GetDirOfARemovedDirectoryGivesThePathItHad) {
  KORVANTIS_LINUX_ONLY("Windows removes no folder that a process has as its current one");
  const fs::path gone = dir.path() / "gone (deleted)";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  std::string got;
  GetDir(0, got);
  EXPECT_EQ(got, gone.string());
  EXPECT_EQ(TryChDir(got), PathNotFound);
  fs::current_path(dir.path());
}

// A folder whose search permission is withheld cannot be entered: access denied, not "path
// not found", and the current directory stays.
TEST_F(CurrentDirTest, TryChDirIntoAFolderWithoutSearchPermissionIsAccessDenied) {
  KORVANTIS_LINUX_ONLY("POSIX permission bits");
  struct LockCase {
    const char* name;
    unsigned mode;
    int code;
  };
  constexpr LockCase cases[] = {
      {"NOSEARCH", 0600, AccessDenied},
      {"NOTHING", 0000, AccessDenied},
      {"SEARCHONLY", 0100, 0},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::current_path(dir.path());
    fs::create_directory(c.name);
    fs::permissions(c.name, static_cast<fs::perms>(c.mode));
    int code = -1;
    {
      harness::PermissionsBind bound;
      ASSERT_TRUE(bound.ok());
      code = TryChDir(c.name);
      if (code == 0) EXPECT_EQ(TryChDir(".."), 0);
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(fs::current_path(), dir.path());
    EXPECT_EQ(IOResult(), 0);
    fs::permissions(c.name, fs::perms::owner_all);
  }
}

}  // namespace
