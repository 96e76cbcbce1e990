// SPDX-License-Identifier: MIT
// A run-time error stop, told where a user looks: the console's line and its cause in plain
// words, handed to the host once the display is closed.
#include "shell/stop_message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/file_access.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "hosts/headless/headless_host.h"

namespace fs = std::filesystem;
using harness::At;
using harness::LeftAt;
using harness::RightAt;

namespace {

// One stop and the sentence expected for it; where holds the failed operation, followed by its
// path if it has one.
struct CauseCase {
  int code;
  const char* where;
  const char* cause;
};
// The code alone does not choose the sentence: 3 reads differently for Rewrite and for ChDir,
// while 5 reads the same for Rewrite and Close.
constexpr CauseCase CauseCases[] = {
    {5, "Rewrite /usr/share/korvantis/samples/x_CAT.bmp",
     "The folder cannot be written: start KORVANTIS in a folder of your own."},
    {5, "Close /media/cd/x_CAT.64P",
     "The folder cannot be written: start KORVANTIS in a folder of your own."},
    {101, "BlockWrite /home/me/x_CAT.bmp",
     "The file could not be written, the disk may be full: make room and start KORVANTIS "
     "again; the old file is kept."},
    {3, "Rewrite /home/me/gone/x_CAT.bmp",
     "The folder KORVANTIS started in is gone, so nothing can be saved there."},
    {3, "ChDir /home/me/gone",
     "The folder KORVANTIS started in cannot be entered any more: it was removed or renamed."},
    {203, "GetMem", "There is no memory left for the picture."},
    {100, "Read /home/me/CAT.ICO", "A file could not be read."},
};

TEST(StopMessage, IsTheLineThenItsCause) {
  for (const CauseCase& c : CauseCases) {
    // For the GetMem case this gives "Runtime error 203 at GetMem"; a blank line and the cause
    // must follow it.
    const std::string line = "Runtime error " + std::to_string(c.code) + " at " + c.where;
    EXPECT_EQ(StopMessage(c.code, line, c.where), line + "\n\n" + c.cause) << c.where;
  }
}

// SAVE and BMP with CAT.ICO shown (opened at "ON"), in a start folder the user cannot write.
TEST(StopMessage, ASaveIntoAFolderThatCannotBeWrittenIsShownWithItsCause) {
  KORVANTIS_LINUX_ONLY("POSIX permission bits");
  harness::TempDir dir;
  fs::copy_file(fs::path(KORVANTIS_SOURCE_DIR) / "samples" / "CAT.ICO", dir.path() / "CAT.ICO");
  // An older save with known content, so the last check can tell whether the failed save touched
  // it.
  harness::WriteFile(dir.path() / "x_CAT.bmp", "older");
  // Set only after both files are in place. The folder can still be entered and listed, but
  // nothing can be created in it, and the old save itself is read-only too.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(dir.path() / "x_CAT.bmp", fs::perms::owner_read);
  HeadlessHost host;
  host.Hold(At(200, 200), 1000).Hold(RightAt(200, 200), 700).Hold(At(200, 200), 300);
  host.Hold(LeftAt(365, 73), 20).Hold(At(365, 73), 5000);
  // SAVE opens the dialog, and the next click takes BMP. The long waits leave time for the sweep
  // and for the stop.
  host.Hold(LeftAt(120, 249), 20).Hold(At(120, 249), 2000);
  host.Hold(LeftAt(215, 305), 20).Hold(At(215, 305), 20000);
  harness::RunResult result;
  {
    harness::PermissionsBind bound;
    ASSERT_TRUE(bound.ok());
    result = harness::RunWholeProgram(host, dir.path() / "CAT.ICO");
  }
  // Given back before the checks, since the temporary folder's entries cannot be removed without
  // write permission on it.
  fs::permissions(dir.path(), fs::perms::owner_all);

  // The name comes from the shown icon: CAT.ICO is saved as x_CAT.bmp.
  const std::string line = "Runtime error 5 at Rewrite " + (dir.path() / "x_CAT.bmp").string();
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.console, line + "\n") << "the console keeps its one line";
  // Exactly one message, which begins with the same line as the console but without its newline.
  EXPECT_EQ(host.StopsShown(),
            std::vector<std::string>{line + "\n\nThe folder cannot be written: start KORVANTIS "
                                            "in a folder of your own."});
  EXPECT_EQ(harness::ReadFile(dir.path() / "x_CAT.bmp"), "older");
}

// A script that runs out ends the run with its own exit code, yet it is no run-time error, so the
// host gets no message.
TEST(StopMessage, ARunThatEndsWellShowsNothing) {
  harness::TempDir dir;
  HeadlessHost host;
  host.Hold(At(200, 200), 1000).Hold(RightAt(200, 200), 700).Hold(At(200, 200), 300);
  EXPECT_EQ(harness::RunWholeProgram(host).exitCode, HeadlessHost::ScriptEnded);
  EXPECT_TRUE(host.StopsShown().empty());
}

}  // namespace
