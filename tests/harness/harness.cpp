// SPDX-License-Identifier: MIT
#include "harness/harness.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "harness/program_folder.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/runtime.h"
#include "shell/program.h"
#include "toolkit/mouse.h"

namespace harness {

// Drives the program or a single function on a headless host and gives tests what they need around
// it: files, limits, pictures and script steps. A test first queues its pointer steps on the host,
// then starts the run, which plays them as virtual time passes; the last frame stays in the host
// for checking. Changes to process-wide state, such as the attached machine, the current directory
// and the file size limit, are held by objects that undo them in their destructors.
PointerState At(int x, int y) {
  return PointerState{x, y, false, false, false};
}
PointerState LeftAt(int x, int y) {
  return PointerState{x, y, true, false, false};
}
PointerState RightAt(int x, int y) {
  return PointerState{x, y, false, true, false};
}

namespace {
// Detaches the machine however fn ends, so the next test starts clean.
struct Attachment {
  explicit Attachment(HeadlessHost& host) { machine::Attach(host); }
  ~Attachment() { machine::Detach(); }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
};
}  // namespace

// Only ProgramExit becomes a return value. Any other exception passes on to the caller, with the
// machine still detached on the way out.
std::optional<int> RunOnMachine(HeadlessHost& host, const std::function<void()>& fn) {
  Attachment attachment(host);
  ResetForRun();
  std::optional<int> code;
  try {
    // Setting up takes no virtual time, so a script's first step meets fn itself.
    machine::SetPacing(false);
    int driver = VGA;
    int mode = VGAHi;
    InitGraph(driver, mode, "");
    MouseReset();
    machine::SetPacing(true);
    fn();
  } catch (const ProgramExit& exit) {
    // The run-time error stop's line goes to the console, as the program's entry writes it.
    if (!exit.message.empty()) std::cerr << exit.message << std::endl;
    code = exit.code;
  }
  // Shows the final screen even when fn was cut short, so LastFrame is current. It has to come
  // before the return, where attachment detaches the machine.
  host.Present(machine::Display());
  return code;
}

RunResult RunWholeProgram(HeadlessHost& host, const std::filesystem::path& iconToOpen) {
  RunResult result;
  testing::internal::CaptureStderr();
  try {
    result.exitCode = RunProgram(host, iconToOpen);
  } catch (...) {
    // Capture must end on this path too: gtest allows one stderr capture at a time, and one left
    // open would break the next run.
    result.console = testing::internal::GetCapturedStderr();
    throw;
  }
  result.console = testing::internal::GetCapturedStderr();
  return result;
}

TempDir::TempDir() {
  std::error_code error;
  // On failure the path stays empty, and the destructor then leaves the current directory alone.
  previous_ = std::filesystem::current_path(error);
  if (path().empty()) {
    ADD_FAILURE() << "no temporary directory";
    return;
  }
  std::filesystem::current_path(path());
}

TempDir::~TempDir() {
  std::error_code error;
  if (!previous_.empty()) std::filesystem::current_path(previous_, error);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  // A bare file name has no parent, so there is nothing to create.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "could not write " << path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> DirectoryNames(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // The system lists entries in no fixed order; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

#ifndef _WIN32
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  // Ignored before the limit drops, since the signal's default action ends the process. The
  // destructor goes the other way round and raises the limit first.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved_;
  // Only the soft limit is lowered. Lowering the hard one as well would keep an ordinary user from
  // raising it again.
  lowered.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, previousHandler_);
}
#else
FileSizeLimit::FileSizeLimit(std::uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;
#endif

// A result left pending would block every file operation of the next test.
void FileTest::SetUp() {
  IOResult();
}
void FileTest::TearDown() {
  IOResult();
}

void SaveScreenshot(const Frame& frame, const std::string& name) {
  std::error_code error;
  const std::filesystem::path program = TestProgramFolder();
  const std::filesystem::path folder =
      (program.empty() ? std::filesystem::current_path() : program) / "screenshots";
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / (name + ".png");
  if (!WriteFramePng(frame, file.string())) ADD_FAILURE() << "could not write " << file;
}

// Both corners count: the box {218, 197, 483, 382} gives 266 x 186 = 49,476 values. A box with x2
// below x1 or y2 below y1 gives none.
std::vector<std::uint8_t> Pixels(const Frame& frame, const Box& box) {
  std::vector<std::uint8_t> pixels;
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) pixels.push_back(frame.At(x, y));
  }
  return pixels;
}

std::vector<std::uint8_t> Rendered(const Box& box, const std::function<void()>& draw) {
  HeadlessHost reference;
  // The exit code is dropped, so a draw that stops early yields the picture as far as it got.
  RunOnMachine(reference, draw);
  return Pixels(reference.LastFrame(), box);
}

std::string TestName(std::string_view name) {
  std::string result(name);
  // Names that differ only in these characters become equal, as "a b" and "a,b" both give "a_b",
  // and gtest wants each case name to be unique.
  for (char& ch : result) {
    if (ch == ' ' || ch == ',') ch = '_';
  }
  return result;
}

void WaitForPoll(HeadlessHost& host, int x, int y, std::uint64_t limitMs) {
  host.HoldUntil(
      At(x, y), [](const Frame& frame) { return frame.cursorShown; }, limitMs);
}

void Snapshot(HeadlessHost& host, Frame& into) {
  // The step runs later, during the script, so the frame passed in must outlive the run.
  host.Do([&into](const Frame& frame, std::uint64_t) { into = frame; });
}

void MachineTest::Click(int x, int y) {
  host.Hold(LeftAt(x, y), 20);
  WaitForPoll(x, y);
}

void MachineTest::ClickToClose(int x, int y) {
  // A fixed hold instead of WaitForPoll: once the dialog has closed there may be no further poll,
  // and the wait would stop the run at its limit.
  host.Hold(LeftAt(x, y), 20).Hold(At(x, y), 5000);
}

std::optional<int> MachineTest::RunOverPattern(const Box& area,
                                               const std::function<int(int, int)>& pattern,
                                               const std::function<void()>& dialog) {
  Frame before;
  std::size_t heapAfter = 0;
  const std::optional<int> code = Run([&] {
    for (int y = area.y1; y <= area.y2; ++y) {
      for (int x = area.x1; x <= area.x2; ++x) PutPixel(x, y, pattern(x, y));
    }
    // Taken after painting and before the dialog, so it holds the pattern the dialog has to
    // restore.
    before = machine::Display();
    dialog();
    // Measured inside the run, as soon as the dialog returns, while the machine is still attached.
    heapAfter = runtime::HeapInUse();
  });
  // A stopped run never reached the measurement, and its dialog had no chance to restore the
  // screen, so neither is checked.
  if (!code) {
    EXPECT_EQ(Screen().pixels, before.pixels) << "the screen is not restored";
    EXPECT_EQ(heapAfter, 0u) << "a heap block was not given back";
  }
  return code;
}

bool FarewellPromptShown(const Frame& frame) {
  // One pixel of colour 7 in this strip of 216 x 11 is enough; the text itself is not read.
  for (int y = 260; y <= 270; ++y) {
    for (int x = 85; x <= 300; ++x) {
      if (frame.At(x, y) == 7) return true;
    }
  }
  return false;
}

}  // namespace harness
