// SPDX-License-Identifier: MIT
// Runs the program, or parts of it, on the headless host.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/temp_folder.h"
#include "platform/host.h"

namespace harness {

// Pointer states for scripts.
PointerState At(int x, int y);       // no button
PointerState LeftAt(int x, int y);   // left button held
PointerState RightAt(int x, int y);  // right button held

// Attaches host to the machine as RunProgram would (fresh heap, fresh pointer driver, fresh
// graphics state), opens graphics with InitGraph, resets the mouse, and calls fn. Returns the
// exit code when fn ended by Halt or a run-time error stop, nothing when it returned. The
// machine stays readable through host.LastFrame() afterwards.
std::optional<int> RunOnMachine(HeadlessHost& host, const std::function<void()>& fn);

struct RunResult {
  int exitCode = 0;
  std::string console;  // what the run wrote to stderr
};
// The whole program, RunProgram on the headless host, with its console output captured; an
// icon to open is the launcher's "korvantis FILE.ICO".
RunResult RunWholeProgram(HeadlessHost& host, const std::filesystem::path& iconToOpen = {});

// A fresh directory that is current while the object lives; the previous current directory
// comes back at the end, and the directory is removed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  std::filesystem::path previous_;  // made current again before the folder goes
  TempFolder folder_{"korvantis"};
};

// Writes bytes to a file (creating parent folders).
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// The names a directory holds, hidden ones included (a temporary file left behind shows), sorted.
std::vector<std::string> DirectoryNames(const std::filesystem::path& directory = ".");

// Lowers the largest file this process may write while the object lives: a write past it fails
// with EFBIG, as on a full disk, instead of raising SIGXFSZ. Root is bound by it too. Windows
// has no such limit: there the object does nothing, and its tests are KORVANTIS_LINUX_ONLY.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
#ifndef _WIN32
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
#endif
};

// Base fixture for the DOS file tests: a fresh current directory, and no I/O result pending
// when a test starts or after it ends.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempDir dir;
};

// Saves the frame as screenshots/NAME.png beside the test program, for looking at what a test
// saw.
void SaveScreenshot(const Frame& frame, const std::string& name);

// A rectangle of the screen, both corners included.
struct Box {
  int x1, y1, x2, y2;
};
// The box's pixels, row by row from its top left, for comparing one part of two screens.
std::vector<std::uint8_t> Pixels(const Frame& frame, const Box& box);
// What the box looks like when draw runs on a fresh headless machine: the expected picture.
std::vector<std::uint8_t> Rendered(const Box& box, const std::function<void()>& draw);

// A parameterised case's name as gtest takes it: spaces and commas become underscores.
std::string TestName(std::string_view name);

// Script steps for a dialog that polls the pointer.
// Holds the pointer, no button, at (x, y) until the program shows the cursor, that is, waits
// for its next poll; the run is stopped when limitMs pass first.
void WaitForPoll(HeadlessHost& host, int x, int y, std::uint64_t limitMs);
// Copies the frame as it is when the script reaches this point.
void Snapshot(HeadlessHost& host, Frame& into);

// Base fixture for module tests: a HeadlessHost ready to be scripted.
class MachineTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  std::optional<int> Run(const std::function<void()>& fn) { return RunOnMachine(host, fn); }
  const Frame& Screen() const { return host.LastFrame(); }
  int Pixel(int x, int y) const { return Screen().At(x, y); }

  // The script steps above, on this fixture's host.
  void WaitForPoll(int x, int y, std::uint64_t limitMs = 60000) {
    harness::WaitForPoll(host, x, y, limitMs);
  }
  void Snapshot(Frame& into) { harness::Snapshot(host, into); }
  // A left click held 20 ms, long enough to be seen, then the wait for the next poll.
  void Click(int x, int y);
  // A left click held 20 ms, then the button up at (x, y) for 5 s: time for the dialog the
  // click closes to finish before the script ends.
  void ClickToClose(int x, int y);

  // Runs dialog over a screen painted pattern(x, y) inside area. When dialog returns, the whole
  // screen must be as it was before it and every heap block it took given back. Returns the exit
  // code when the run stopped instead.
  std::optional<int> RunOverPattern(const Box& area, const std::function<int(int, int)>& pattern,
                                    const std::function<void()>& dialog);
};

// Whether the farewell has asked for the right button: its prompt is the only text in colour 7
// on the switched-off screen.
bool FarewellPromptShown(const Frame& frame);

}  // namespace harness
