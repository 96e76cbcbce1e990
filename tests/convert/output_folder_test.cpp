// SPDX-License-Identifier: MIT
// The output folder and the input file at the edges: a write that fails leaves nothing behind,
// and a file that gets shorter while it is read is an error, never a short picture.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert/command.h"
#include "convert/file_source.h"
#include "convert/flush_files.h"
#include "convert/output_folder.h"
#include "dosview/utf8_path.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

// Exercises OutputFolder, FlushFiles and FileSource on real files, with a fresh temporary folder
// for each test so that no state passes between them. Write and FlushFiles answer with a message
// that is empty on success, while Read returns a bool and leaves its words in Failure. The write
// tests compare the names in the folder before and after, or use NamesMadeDuring to see those that
// appear on the way. FailedWrite and Shrunk hold the rows of the two parameterised tests.
struct FailedWrite {
  const char* name;
  bool existing;  // replacing a file (through a temporary one) or writing a new name
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const FailedWrite& c, std::ostream* out) {
  *out << c.name;
}

class FailedWriteTest : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(FailedWriteTest, LeavesNoTemporaryFileAndTheOldFileAsItWas) {
  KORVANTIS_LINUX_ONLY("a file size limit (setrlimit)");
  harness::TempDir work;
  if (GetParam().existing) harness::WriteFile(work.path() / "x_SUN.bmp", "old bytes");
  // Taken after the old file is planted, so one comparison serves both cases: the list holds
  // x_SUN.bmp or is empty.
  const std::vector<std::string> before = harness::DirectoryNames(work.path());
  const OutputFolder out(work.path());
  const std::vector<std::uint8_t> bitmap(2166, 0x11);
  {
    // The limit falls inside the 2166 bytes, so the write fails partway. The block ends the
    // limit's life before the checks below.
    const harness::FileSizeLimit limit(1000);
    EXPECT_EQ(out.Write("x_SUN.bmp", bitmap), "file too large");
  }
  EXPECT_EQ(harness::DirectoryNames(work.path()), before);
  // Matching names alone would not show that the old contents survived.
  if (GetParam().existing) EXPECT_EQ(harness::ReadFile(work.path() / "x_SUN.bmp"), "old bytes");
}

INSTANTIATE_TEST_SUITE_P(OutputFolder, FailedWriteTest,
                         ::testing::Values(FailedWrite{"OverAnOldFile", true},
                                           FailedWrite{"UnderANewName", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFolder, ARenameThatFailsLeavesNoTemporaryFile) {
  harness::TempDir work;
  // A file cannot be renamed over a folder, so Write fails only once it has its bytes ready to put
  // in place.
  fs::create_directories(work.path() / "x_SUN.bmp" / "inside");
  const OutputFolder out(work.path());
  EXPECT_EQ(out.Write("x_SUN.bmp", std::vector<std::uint8_t>(2166, 0x11)), "a folder has its name");
  EXPECT_EQ(harness::DirectoryNames(work.path()), std::vector<std::string>{"x_SUN.bmp"});
}

#ifndef _WIN32
// The names that appear in a folder while fn runs, in order.
std::vector<std::string> NamesMadeDuring(const fs::path& folder, const std::function<void()>& fn) {
  // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting for
  // more events.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    ADD_FAILURE() << "no inotify";
    return {};
  }
  // The kernel queues the events while fn runs; they are read afterwards, in order.
  fn();
  std::vector<std::string> names;
  // Aligned because the buffer is read through inotify_event pointers. One read may return several
  // events.
  alignas(inotify_event) std::array<char, 4096> events{};
  for (ssize_t n; (n = read(watch, events.data(), events.size())) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      if (event->len > 0) names.emplace_back(event->name);
      // Events vary in length: len counts the name with its padding of null bytes, so the next
      // header starts after both.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  return names;
}

#endif

// A new name is written unnamed and linked in complete; only a name that is there already is
// replaced through a temporary file.
TEST(OutputFolder, EachFileIsWrittenOnceAndANewOneWithNoTemporaryName) {
  KORVANTIS_LINUX_ONLY(
      "unnamed files and inotify (Windows writes every file under a temporary name)");
  harness::TempDir work;
  harness::WriteFile(work.path() / "x_OLD.bmp", "old");
  const OutputFolder out(work.path());
  const std::vector<std::uint8_t> bytes(2166, 0x22);
#ifndef _WIN32
  const auto names = NamesMadeDuring(work.path(), [&] {
    EXPECT_EQ(out.Write("x_NEW.bmp", bytes), "");
    EXPECT_EQ(out.Write("x_OLD.bmp", bytes), "");
  });
  // One name for the new file, two for the replaced one: its temporary file, then the rename. A
  // temporary name for x_NEW.bmp would make four.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "x_NEW.bmp");
  EXPECT_TRUE(names[1].starts_with(".x_OLD.bmp.part-")) << names[1];
  EXPECT_EQ(names[2], "x_OLD.bmp");
#endif
}

// What took a written file's place since is not what was written: passed over, not an error.
TEST(FlushFiles, SyncsWhatIsThereAndPassesOverWhatIsNot) {
  KORVANTIS_LINUX_ONLY("symbolic links and FIFOs");
  harness::TempDir work;
  harness::WriteFile(work.path() / "x_SUN.bmp", "bytes");
  fs::create_symlink("x_SUN.bmp", work.path() / "x_LINK.bmp");
  ASSERT_TRUE(command::MakeFifo(work.path() / "x_PIPE.bmp"));
  fs::create_directories(work.path() / "x_DIR.bmp");
  const HostFolder folder(work.path());
  ASSERT_TRUE(folder.IsOpen());
  const std::vector<std::string> names{"x_SUN.bmp", "x_GONE.bmp", "x_LINK.bmp", "x_PIPE.bmp",
                                       "x_DIR.bmp"};
  // Run with one thread and with several. A blocking open of the FIFO, which has no other end,
  // would hang here.
  for (const int threads : {1, 4}) EXPECT_EQ(FlushFiles(folder, names, threads), "") << threads;
}

// One read from a file now sizeNow bytes long, through a FileSource told it has listedSize.
struct Shrunk {
  const char* name;
  std::uint64_t listedSize;  // what stat said before the file got shorter
  std::uint64_t sizeNow;
  std::uint64_t offset;
  std::size_t length;
  bool read;  // whether the read succeeds
};

void PrintTo(const Shrunk& c, std::ostream* out) {
  *out << c.name;
}

class ShrunkFileTest : public ::testing::TestWithParam<Shrunk> {};

TEST_P(ShrunkFileTest, AReadPastTheNewEndIsAnError) {
  const Shrunk& c = GetParam();
  harness::TempDir work;
  // The file is made at its shorter size from the start and the old size passed to FileSource, so
  // the test needs no race.
  harness::WriteFile(work.path() / "icon.ico", std::string(c.sizeNow, 'i'));
  int error = 0;
  const HostFile opened = OpenToRead(Utf8OfPath(work.path() / "icon.ico"), false, error);
  ASSERT_TRUE(opened.IsOpen()) << error;
  FileSource file(opened.Native(), c.listedSize);
  std::vector<std::uint8_t> into(c.length, 0);
  EXPECT_EQ(file.Read(c.offset, into), c.read);
  if (!c.read) {
    EXPECT_EQ(file.Failure(), "the file got shorter while it was read");
  } else {
    EXPECT_EQ(into, std::vector<std::uint8_t>(c.length, 'i'));
  }
}

// Far on, what counts is whether the range still exists: 8000 + 512 = 8512 is one byte past 8511
// and fails, but fits in 9000, although that file shrank too. At the start, 62 bytes are refused
// even though 700 remain.
INSTANTIATE_TEST_SUITE_P(
    FileSource, ShrunkFileTest,
    ::testing::Values(Shrunk{"WithinTheFirstRead", 766, 700, 0, 766, false},
                      Shrunk{"PartOfTheFirstRead", 766, 700, 0, 62, false},
                      Shrunk{"FarOn", 10000, 5000, 8000, 512, false},
                      Shrunk{"FarOnJustPastTheNewEnd", 10000, 8511, 8000, 512, false},
                      Shrunk{"FarOnBeforeTheNewEnd", 10000, 9000, 8000, 512, true},
                      Shrunk{"NotShrunk", 766, 766, 126, 512, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
