// SPDX-License-Identifier: MIT
// The output folder and the input file at the edges: a write that fails leaves nothing behind,
// and a file that gets shorter while it is read is an error, never a short picture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/file_source.h"
#include "convert/output_folder.h"
#include "harness/harness.h"

namespace fs = std::filesystem;

namespace {

struct FailedWrite {
  const char* name;
  bool existing;  // replacing a file (through a temporary one) or writing a new name
};

void PrintTo(const FailedWrite& c, std::ostream* out) {
  *out << c.name;
}

class FailedWriteTest : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(FailedWriteTest, LeavesNoTemporaryFileAndTheOldFileAsItWas) {
  harness::TempDir work;
  if (GetParam().existing) harness::WriteFile(work.path() / "x_SUN.bmp", "old bytes");
  const std::vector<std::string> before = harness::DirectoryNames(work.path());
  const OutputFolder out(work.path());
  const std::vector<std::uint8_t> bitmap(2166, 0x11);
  {
    const harness::FileSizeLimit limit(1000);
    EXPECT_EQ(out.Write("x_SUN.bmp", bitmap), "file too large");
  }
  EXPECT_EQ(harness::DirectoryNames(work.path()), before);
  if (GetParam().existing) EXPECT_EQ(harness::ReadFile(work.path() / "x_SUN.bmp"), "old bytes");
}

INSTANTIATE_TEST_SUITE_P(OutputFolder, FailedWriteTest,
                         ::testing::Values(FailedWrite{"OverAnOldFile", true},
                                           FailedWrite{"UnderANewName", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFolder, ARenameThatFailsLeavesNoTemporaryFile) {
  harness::TempDir work;
  fs::create_directories(work.path() / "x_SUN.bmp" / "inside");
  const OutputFolder out(work.path());
  EXPECT_EQ(out.Write("x_SUN.bmp", std::vector<std::uint8_t>(2166, 0x11)), "a folder has its name");
  EXPECT_EQ(harness::DirectoryNames(work.path()), std::vector<std::string>{"x_SUN.bmp"});
}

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
  harness::WriteFile(work.path() / "icon.ico", std::string(c.sizeNow, 'i'));
  const int fd = open((work.path() / "icon.ico").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  FileSource file(fd, c.listedSize);
  std::vector<std::uint8_t> into(c.length, 0);
  EXPECT_EQ(file.Read(c.offset, into), c.read);
  if (!c.read) {
    EXPECT_EQ(file.Failure(), "the file got shorter while it was read");
  } else {
    EXPECT_EQ(into, std::vector<std::uint8_t>(c.length, 'i'));
  }
  close(fd);
}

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
