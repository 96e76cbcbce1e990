// SPDX-License-Identifier: MIT
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "icons/file_chooser.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/runtime.h"
#include "shell/control_panel.h"
#include "shell/program.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;
using harness::At;
using harness::FarewellPromptShown;
using harness::LeftAt;
using harness::RightAt;

namespace {

// Compared with the whole captured console text, so the leading marks and the closing newline are
// part of what is expected.
constexpr const char* NoDriverLine = ">>>FOUT: Muis-driver niet gevonden. Terug naar DOS.\n";

// A whole run: the attract prompt ended with the right button, "EXIT" on the switched-off
// console, then the right button once the farewell asks for it. midRun runs during the prompt.
void ScriptWholeRun(HeadlessHost& host, const std::function<void()>& midRun) {
  // These calls only queue steps; they are played once the program runs, so whatever midRun
  // captures by reference must live until the run is over. Waiting for FarewellPromptShown instead
  // of a fixed time keeps the last right press from being spent before the farewell asks for it.
  host.Hold(At(200, 200), 1000)
      .Do([midRun](const Frame&, std::uint64_t) { midRun(); })
      .Hold(RightAt(200, 200), 700)
      .Hold(At(255, 73), 300)
      .Hold(LeftAt(255, 73), 200)
      .HoldUntil(At(255, 73), FarewellPromptShown)
      .Hold(RightAt(255, 73), 1000);
}

fs::path CurrentDir() {
  return fs::current_path();
}

// Both devices must lead to the same early end: exit code 1, one line, current folder untouched.
TEST(StartupTest, WithoutAPointerDriverTheRunEndsBeforeGraphics) {
  for (const PointerDevice device : {PointerDevice::Absent, PointerDevice::IretStub}) {
    harness::TempDir dir;
    HeadlessHost host(device);
    const harness::RunResult result = harness::RunWholeProgram(host);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.console, NoDriverLine);
    // A count of zero shows that the display was never opened, which a closed display at the end
    // would not prove.
    EXPECT_EQ(host.DisplayOpenCount(), 0);
    EXPECT_EQ(CurrentDir(), dir.path());
  }
}

struct StartCase {
  // Becomes the suffix of the test's name, so it must be unique and made of characters GoogleTest
  // accepts there.
  const char* name;
  bool root;  // start in the root folder ("/", or the drive's on Windows) instead of a fresh one
};

class WholeRun : public ::testing::TestWithParam<StartCase> {};

TEST_P(WholeRun, FarewellEndsWithCodeZeroInTheStartDirectory) {
  harness::TempDir dir;
  // Made in the temporary folder even when the run starts in the root, so that midRun has
  // somewhere else to go in both cases.
  fs::create_directory(dir.path() / "elders");
  const fs::path start = GetParam().root ? dir.path().root_path() : dir.path();
  fs::current_path(start);

  HeadlessHost host;
  std::string startDirectorySeen;
  ScriptWholeRun(host, [&] {
    // Copied while the run is going, because the program's own variable is what has to hold the
    // start folder at that moment.
    startDirectorySeen = StartDirectory;
    fs::current_path(dir.path() / "elders");  // as the file chooser may leave it
  });
  const harness::RunResult result = harness::RunWholeProgram(host);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(startDirectorySeen, start.string());
  // The script left "elders" current, so this holds only if the run itself changed back.
  EXPECT_EQ(CurrentDir(), start);
  EXPECT_FALSE(host.DisplayOpen());
  // Together with the closed display above, one opening means that graphics was started once and
  // not reopened on the way out.
  EXPECT_EQ(host.DisplayOpenCount(), 1);
  EXPECT_EQ(host.LastFrame().palette[1], 1);
  EXPECT_EQ(host.LastFrame().palette[9], 57);
  EXPECT_EQ(runtime::HeapInUse(), 0u) << "the banner image outlived the run";
}

INSTANTIATE_TEST_SUITE_P(Startup, WholeRun,
                         ::testing::Values(StartCase{"FreshDirectory", false},
                                           StartCase{"Root", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupTest, ShutdownGoesBackRestoresPaletteAndWriteModeAndClosesGraphics) {
  harness::TempDir dir;
  fs::create_directory(dir.path() / "elders");
  HeadlessHost host;
  // The result is an optional: an empty one does not equal 0, so the check below also fails when
  // no exit code was delivered.
  const std::optional<int> code = harness::RunOnMachine(host, [&] {
    // Must come before ChDir, or "elders" would be stored as the folder to go back to.
    GetDir(0, StartDirectory);
    ChDir((dir.path() / "elders").string());
    // Everything Shutdown has to restore is first set to something else: XORPut instead of
    // CopyPut, and 56 in entries 1 and 9, which must end as 1 and 57.
    SetWriteMode(XORPut);
    SetPalette(1, 56);
    SetPalette(9, 56);
    Shutdown();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CurrentDir(), dir.path());
  EXPECT_EQ(graph_internal::State().writeMode, CopyPut);
  EXPECT_EQ(host.LastFrame().palette[1], 1);
  EXPECT_EQ(host.LastFrame().palette[9], 57);
  EXPECT_FALSE(host.DisplayOpen());
}

TEST(StartupTest, ShutdownIntoAVanishedStartDirectoryStopsWithGraphicsStillOpen) {
  harness::TempDir dir;
  HeadlessHost host;
  testing::internal::CaptureStderr();
  const std::optional<int> code = harness::RunOnMachine(host, [&] {
    // This folder is never created, so the change back to it fails with PathNotFound.
    StartDirectory = (dir.path() / "gone").string();
    Shutdown();
  });
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, PathNotFound);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; the place named after "at" is left open.
  EXPECT_EQ(console.rfind("Runtime error 3 at ", 0), 0u) << console;
  // Here the stop happens under RunOnMachine and the display stays open; the test further down,
  // through RunProgram, expects it closed.
  EXPECT_TRUE(host.DisplayOpen());
  EXPECT_EQ(CurrentDir(), dir.path());
}

// Notes whether the host's display was open when the first character reached the console.
class ConsoleWatch : public std::stringbuf {
 public:
  explicit ConsoleWatch(const HeadlessHost& host) : host_(host) {}
  // Empty until something is written, then fixed: later writes do not change it.
  std::optional<bool> displayOpenAtFirstWrite;

 protected:
  // Text can arrive as a run of characters here or one at a time through overflow, so both note
  // the state before passing it on. If one ends up calling the other, the second note changes
  // nothing.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Note();
    return std::stringbuf::xsputn(s, n);
  }
  int_type overflow(int_type c) override {
    Note();
    return std::stringbuf::overflow(c);
  }

 private:
  void Note() {
    if (!displayOpenAtFirstWrite) displayOpenAtFirstWrite = host_.DisplayOpen();
  }
  const HeadlessHost& host_;
};

TEST(StartupTest, RunTimeErrorStopClosesTheDisplayBeforeItsLine) {
  harness::TempDir dir;
  const fs::path start = dir.path() / "start";
  fs::create_directory(start);
  fs::current_path(start);

  HeadlessHost host;
  // Steps out of the start folder before removing it, since some systems refuse to delete a
  // current folder. The return at the end of the run then has no target.
  ScriptWholeRun(host, [&] {
    fs::current_path(dir.path());
    fs::remove_all(start);
  });
  ConsoleWatch console(host);
  std::streambuf* const previous = std::cerr.rdbuf(&console);
  const int code = RunProgram(host);
  // Put back before any check can leave the test, because std::cerr must not keep pointing at the
  // local console buffer.
  std::cerr.rdbuf(previous);

  EXPECT_EQ(code, PathNotFound);
  EXPECT_EQ(console.str().rfind("Runtime error 3 at ", 0), 0u) << console.str();
  EXPECT_EQ(console.str().back(), '\n');
  // The first newline is also the last character, so no second line can follow.
  EXPECT_EQ(console.str().find('\n'), console.str().size() - 1) << "one line only";
  ASSERT_TRUE(console.displayOpenAtFirstWrite.has_value());
  EXPECT_FALSE(*console.displayOpenAtFirstWrite);
  EXPECT_FALSE(host.DisplayOpen());
  EXPECT_EQ(host.DisplayOpenCount(), 1);
}

// No button is pressed, so the script runs out during the prompt and the run ends with
// ScriptEnded, without passing the farewell.
TEST(StartupTest, StopRequestLeavesTheStartDirectoryCurrentAndTheDisplayClosed) {
  harness::TempDir dir;
  fs::create_directory(dir.path() / "elders");
  HeadlessHost host;
  host.Hold(At(200, 200), 1000)
      .Do([&](const Frame&, std::uint64_t) { fs::current_path(dir.path() / "elders"); })
      .Hold(At(200, 200), 500);
  const harness::RunResult result = harness::RunWholeProgram(host);
  EXPECT_EQ(result.exitCode, HeadlessHost::ScriptEnded);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(CurrentDir(), dir.path());
  EXPECT_FALSE(host.DisplayOpen());
  EXPECT_EQ(runtime::HeapInUse(), 0u);
}

// The starting values differ from those expected of a fresh run, so a script step that never ran
// fails the checks.
struct StateSeen {
  Frame frame;
  std::string selectedName = "?";
  int listTop = -1;
  bool powerOn = true;
  bool checkBreak = true;
};

TEST(StartupTest, EveryRunStartsFromTheSameState) {
  harness::TempDir dir;
  StateSeen seen[3];
  for (StateSeen& s : seen) {
    // A new host for each run leaves the program's own globals as the way for one run to affect
    // the next.
    HeadlessHost host;
    host.Hold(At(200, 200), 1000)
        .Do([&s](const Frame& frame, std::uint64_t) {
          s.frame = frame;
          s.selectedName = SelectedName;
          s.listTop = ListTop;
          s.powerOn = PowerOn;
          s.checkBreak = CheckBreak;
          // What a run may leave behind for the next one.
          SelectedName = "FLOWER.ICO";
          ListTop = 7;
          PowerOn = true;
          CheckBreak = true;
        })
        .Hold(RightAt(300, 300), 100);
    EXPECT_EQ(harness::RunWholeProgram(host).exitCode, HeadlessHost::ScriptEnded);
    EXPECT_EQ(runtime::HeapInUse(), 0u);
  }
  for (const StateSeen& s : seen) {
    EXPECT_EQ(s.selectedName, "");
    EXPECT_EQ(s.listTop, 0);
    EXPECT_FALSE(s.powerOn);
    EXPECT_FALSE(s.checkBreak);
    // The first run is compared with itself here; the second and third are the ones that could
    // differ.
    EXPECT_EQ(s.frame.pixels, seen[0].frame.pixels);
    EXPECT_EQ(s.frame.palette, seen[0].frame.palette);
  }
}

}  // namespace
