// SPDX-License-Identifier: MIT
// Files the program names, read by offset: the bytes as stored wherever they lie, the size
// the file really has, and failures as the run time's codes with no I/O result left behind.
#include "platform/dos/dos_file_source.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/dos/dos.h"

namespace fs = std::filesystem;

namespace {

class DosFileSourceTest : public harness::FileTest {};

TEST_F(DosFileSourceTest, ReadsAnyBytesByOffsetAcrossTheFirstBlock) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 31 + 7) & 0xFF);
  harness::WriteFile("My Long Icon.ico", bytes);
  DosFileSource file("MYLONG~1.ICO");  // the alias of a long name opens the same file
  ASSERT_EQ(file.Error(), 0);
  EXPECT_EQ(file.Size(), bytes.size());
  for (const std::size_t at : {std::size_t{0}, std::size_t{4090}, std::size_t{9990}}) {
    std::array<std::uint8_t, 10> got{};
    ASSERT_TRUE(file.Read(at, got)) << at;
    EXPECT_EQ(std::string(got.begin(), got.end()), bytes.substr(at, 10)) << at;
  }
  std::array<std::uint8_t, 2> past{};
  EXPECT_FALSE(file.Read(9999, past));
  EXPECT_EQ(IOResult(), 0);
}

// A file in /proc says it has 0 bytes and holds more: it is taken at what it holds.
TEST_F(DosFileSourceTest, AFileIsAsLongAsWhatItHolds) {
  KORVANTIS_LINUX_ONLY("/proc and symbolic links");
  fs::create_symlink("/proc/self/status", "STATUS.ICO");
  DosFileSource file("STATUS.ICO");
  ASSERT_EQ(file.Error(), 0);
  ASSERT_GT(file.Size(), 10u);
  std::array<std::uint8_t, 5> start{};
  ASSERT_TRUE(file.Read(0, start));
  EXPECT_EQ(std::string(start.begin(), start.end()), "Name:");
}

TEST_F(DosFileSourceTest, AFileCutShortWhileItIsReadFailsAsADiskReadError) {
  harness::WriteFile("BIG.ICO", std::string(20000, 'x'));
  DosFileSource file("BIG.ICO");
  ASSERT_EQ(file.Error(), 0);
  fs::resize_file("BIG.ICO", 5000);
  std::vector<std::uint8_t> tail(100);
  EXPECT_FALSE(file.Read(19000, tail));
  EXPECT_EQ(file.Error(), 100);
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(DosFileSourceTest, WhatCannotBeOpenedSaysWhyAsTheRunTimeNumbersIt) {
  fs::create_directory("DIR.ICO");
  EXPECT_EQ(DosFileSource("NOPE.ICO").Error(), 2);
  EXPECT_EQ(DosFileSource("DIR.ICO").Error(), 5);
  EXPECT_EQ(IOResult(), 0);
}

}  // namespace
