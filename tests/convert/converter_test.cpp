// SPDX-License-Identifier: MIT
// The converter writes exactly the bytes the program's save dialog writes, for every sample.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "convert/command.h"
#include "convert/one_at_a_time.h"
#include "convert/palette_remap.h"
#include "export/save_dialog.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "icons/icon_loader.h"
#include "icons/rotate_mirror.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;
using harness::At;
using harness::LeftAt;

namespace {

const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

struct Turns {
  int quarterTurns;
  bool mirror;
};

// What the program writes for an icon: loaded, turned, then "BMP", "64P" and "EXIT" clicked in
// the save dialog, on the headless host.
void SaveThroughProgram(const fs::path& icon, const std::string& dosName, Turns turns,
                        const fs::path& outDir) {
  const std::string base = dosName.substr(0, dosName.size() - 4);
  const fs::path bmp = outDir / ("x_" + base + ".bmp");
  const fs::path block = outDir / ("x_" + base + ".64P");
  HeadlessHost host;
  // The dialog is up when its panel's face colour shows; a writer is done when its file exists
  // and its button is raised again (bevel top edge in colour 13).
  host.HoldUntil(At(265, 340), [](const Frame& f) { return f.At(183, 283) == 5; })
      .Hold(LeftAt(215, 305), 100)
      .HoldUntil(At(265, 340),
                 [&](const Frame& f) { return fs::exists(bmp) && f.At(200, 295) == 13; })
      .Hold(LeftAt(315, 305), 100)
      .HoldUntil(At(265, 340),
                 [&](const Frame& f) {
                   return fs::exists(block) && f.At(325, 340) == 4 && f.At(300, 295) == 13;
                 })
      .Hold(LeftAt(265, 305), 100)
      .Hold(At(265, 340), 5000);
  const auto code = harness::RunOnMachine(host, [&] {
    fs::current_path(icon.parent_path());
    StartDirectory = outDir.string();
    SelectedName = dosName;
    LoadIcon();
    for (int i = 0; i < turns.quarterTurns; ++i) RotateIcon();
    if (turns.mirror) MirrorIcon();
    SaveDialog();
  });
  EXPECT_FALSE(code.has_value()) << "the dialog did not close: " << code.value_or(0);
  if (code) harness::SaveScreenshot(host.LastFrame(), "convert_dialog_" + base);
}

class ConverterTest : public ::testing::TestWithParam<Turns> {};

TEST_P(ConverterTest, WritesTheProgramsBytesForEverySample) {
  const Turns turns = GetParam();
  harness::TempDir work;
  const fs::path byProgram = work.path() / "program";
  const fs::path byConverter = work.path() / "converter";
  fs::create_directories(byProgram);
  fs::create_directories(byConverter);

  int samples = 0;
  {
    ConvertOptions options;
    options.outDir = byConverter;
    options.quarterTurns = turns.quarterTurns;
    options.mirror = turns.mirror;
    Converter converter(options);
    for (const auto& entry : fs::directory_iterator(SamplesDir)) {
      if (entry.path().extension() != ".ICO") continue;
      const ConvertResult result = converter.Convert(entry.path());
      EXPECT_EQ(result.error, "") << entry.path();
      EXPECT_EQ(result.warning, "") << entry.path();
      ++samples;
    }
  }
  ASSERT_GE(samples, 33);

  for (const auto& entry : fs::directory_iterator(SamplesDir)) {
    if (entry.path().extension() != ".ICO") continue;
    const std::string name = entry.path().filename().string();
    SaveThroughProgram(entry.path(), name, turns, byProgram);
    const std::string base = name.substr(0, name.size() - 4);
    for (const char* ext : {".bmp", ".64P"}) {
      const std::string file = "x_" + base + ext;
      const std::string expected = harness::ReadFile(byProgram / file);
      EXPECT_EQ(expected.size(), std::string(ext) == ".bmp" ? 2166u : 2054u) << file;
      EXPECT_EQ(harness::ReadFile(byConverter / file), expected) << file;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, ConverterTest,
                         ::testing::Values(Turns{0, false}, Turns{1, false}, Turns{3, true}),
                         [](const auto& info) {
                           return "Turns" + std::to_string(info.param.quarterTurns) +
                                  (info.param.mirror ? "Mirrored" : "");
                         });

// An icon whose palette is the usual Windows 16-colour one, with pixels 0..15 in its top row.
std::string WindowsOrderedIcon() {
  std::string bytes = harness::ReadFile(SamplesDir / "FLOWER.ICO");
  constexpr std::array<std::array<unsigned char, 3>, 16> windows{{
      {0, 0, 0},
      {0x80, 0, 0},
      {0, 0x80, 0},
      {0x80, 0x80, 0},
      {0, 0, 0x80},
      {0x80, 0, 0x80},
      {0, 0x80, 0x80},
      {0xC0, 0xC0, 0xC0},
      {0x80, 0x80, 0x80},
      {0xFF, 0, 0},
      {0, 0xFF, 0},
      {0xFF, 0xFF, 0},
      {0, 0, 0xFF},
      {0xFF, 0, 0xFF},
      {0, 0xFF, 0xFF},
      {0xFF, 0xFF, 0xFF},
  }};
  for (std::size_t i = 0; i < 16; ++i) {  // stored blue, green, red
    bytes[62 + 4 * i] = static_cast<char>(windows[i][2]);
    bytes[62 + 4 * i + 1] = static_cast<char>(windows[i][1]);
    bytes[62 + 4 * i + 2] = static_cast<char>(windows[i][0]);
  }
  // The top row is the last of the colour bitmap: offsets 622..637.
  for (std::size_t k = 0; k < 8; ++k)
    bytes[622 + k] = static_cast<char>((2 * k) << 4 | (2 * k + 1));
  return bytes;
}

TEST(ConverterRemap, WindowsPaletteNumbersBecomeTheScreensColours) {
  harness::TempDir work;
  harness::WriteFile(work.path() / "WIN.ICO", WindowsOrderedIcon());
  ConvertOptions options;
  options.remap = true;
  options.writeImageBlock = false;
  {
    Converter converter(options);
    ASSERT_EQ(converter.Convert(work.path() / "WIN.ICO").error, "");
  }
  const std::string bmp = harness::ReadFile(work.path() / "x_WIN.bmp");
  ASSERT_EQ(bmp.size(), 2166u);
  // Windows order: black, maroon, green, olive, navy, purple, teal, silver, grey, red, lime,
  // yellow, blue, fuchsia, aqua, white.
  constexpr std::array<int, 16> screen{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The last file row is the top row of the doubled picture: pixel pairs of one colour each.
  const std::size_t topRow = 118 + 63 * 32;
  for (std::size_t i = 0; i < 16; ++i) {
    const auto byte = static_cast<unsigned char>(bmp[topRow + i]);
    EXPECT_EQ(byte, screen[i] << 4 | screen[i]) << "Windows colour " << i;
  }
}

TEST(ConverterRemap, WithoutRemapTheNumbersStandAsTheProgramUsesThem) {
  harness::TempDir work;
  harness::WriteFile(work.path() / "WIN.ICO", WindowsOrderedIcon());
  ConvertOptions options;
  options.writeImageBlock = false;
  {
    Converter converter(options);
    ASSERT_EQ(converter.Convert(work.path() / "WIN.ICO").error, "");
  }
  const std::string bmp = harness::ReadFile(work.path() / "x_WIN.bmp");
  const std::size_t topRow = 118 + 63 * 32;
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(bmp[topRow + i]), i << 4 | i);
  }
}

auto RunConverter(const std::string& arguments) {
  return command::Run(arguments);
}

TEST(ConverterCommand, ConvertsAFolderIntoTheOutputFolder) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  fs::copy(SamplesDir / "meer", work.path() / "in");
  const auto result = RunConverter("--out out in");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.output.starts_with("4 icons: 8 written, 0 unchanged, in ")) << result.output;

  // Again over the files of the first run: each is replaced whole by a new file, never written
  // into, so a link to the old one still holds the old bytes; nothing else is left behind.
  const fs::path bmp = work.path() / "out" / "x_KAT.bmp";
  const std::string first = harness::ReadFile(bmp);
  harness::WriteFile(bmp, std::string(2166, 'x'));
  fs::create_hard_link(bmp, work.path() / "old.bmp");
  EXPECT_EQ(RunConverter("--quiet --out out in").output, "");
  EXPECT_EQ(harness::ReadFile(bmp), first);
  EXPECT_EQ(harness::ReadFile(work.path() / "old.bmp"), std::string(2166, 'x'));
  // The eight files and the record of which icon the alias MYFAVO~1 was written for.
  EXPECT_EQ(harness::DirectoryNames(work.path() / "out").size(), 9u);
  EXPECT_TRUE(fs::is_regular_file(work.path() / "out" / ".korvantis-aliases"));
  for (const char* base : {"BOOT", "KAT", "ZON", "MYFAVO~1"}) {
    EXPECT_EQ(fs::file_size(work.path() / "out" / (std::string("x_") + base + ".bmp")), 2166u);
    EXPECT_EQ(fs::file_size(work.path() / "out" / (std::string("x_") + base + ".64P")), 2054u);
  }
}

TEST(ConverterCommand, ReportsEachFailureAndGoesOn) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  fs::create_directories(work.path() / "a");
  fs::copy(SamplesDir / "STAR.ICO", work.path() / "a" / "STAR.ICO");
  fs::create_directories(work.path() / "b");
  fs::copy(SamplesDir / "STAR.ICO", work.path() / "b" / "star.ico");
  fs::create_symlink(work.path() / "gone.ico", work.path() / "a" / "broken.ico");
  harness::WriteFile(work.path() / "a" / "short.ico", "tiny");

  const auto result = RunConverter("--recursive --format bmp a b a/broken.ico");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("a/broken.ico: no such file or folder"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("star.ico: would overwrite x_STAR"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("a/short.ico: 4 bytes: not an icon"), std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::exists(work.path() / "x_STAR.bmp"));
  EXPECT_FALSE(fs::exists(work.path() / "x_SHORT.bmp"));
  EXPECT_FALSE(fs::exists(work.path() / "x_STAR.64P"));

  // Leniently, the short file is read as the program reads it, with a warning.
  const auto lenient = RunConverter("--lenient --format bmp a/short.ico");
  EXPECT_EQ(lenient.status, 0) << lenient.output;
  EXPECT_NE(lenient.output.find("warning: a/short.ico: 4 bytes, not 766"), std::string::npos)
      << lenient.output;
  EXPECT_TRUE(fs::exists(work.path() / "x_SHORT.bmp"));
}

TEST(ConverterCommand, AnOutputFolderThatIsAFileIsRefusedBeforeAnyIcon) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  harness::WriteFile(work.path() / "plainfile", "x");
  for (const char* out : {"plainfile", "plainfile/sub"}) {
    const auto result =
        RunConverter(std::string("--out ") + out + " " + (SamplesDir / "SUN.ICO").string());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_EQ(result.output, std::string("korvantis-convert: --out ") + out + ": not a folder\n");
  }
  EXPECT_EQ(harness::DirectoryNames(work.path()), std::vector<std::string>{"plainfile"});
}

TEST(ConverterCommand, WorkerThreadsWriteTheSameFilesAndReportInInputOrder) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  fs::copy(SamplesDir, work.path() / "in", fs::copy_options::recursive);
  const auto one = RunConverter("--jobs 1 --out one in");
  const auto four = RunConverter("--jobs 4 --recursive --out four in in/meer/kat.ico");
  EXPECT_EQ(one.status, 0) << one.output;
  EXPECT_EQ(four.status, 1) << four.output;  // kat.ico twice: the second is refused
  EXPECT_NE(four.output.find("in/meer/kat.ico: would overwrite x_KAT"), std::string::npos)
      << four.output;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(work.path() / "one")) {
    const fs::path other = work.path() / "four" / entry.path().filename();
    EXPECT_EQ(harness::ReadFile(other), harness::ReadFile(entry.path())) << other;
    ++compared;
  }
  EXPECT_EQ(compared, 80);  // the 40 icons of the folder, two files each
}

TEST(ConverterCommand, BadUsageExitsWithTwo) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  for (const char* arguments : {"", "--format gif x.ico", "--rotate -1 x.ico", "--rotate 4 x.ico",
                                "--rotate 1.5 x.ico", "--bogus x.ico", "--jobs 0 x.ico"}) {
    EXPECT_EQ(RunConverter(arguments).status, 2) << arguments;
  }
  EXPECT_NE(RunConverter("--rotate 4 x.ico").output.find("--rotate: a number from 0 to 3"),
            std::string::npos);
  EXPECT_EQ(RunConverter("--help").status, 0);
  EXPECT_NE(RunConverter("--version").output.find("korvantis-convert"), std::string::npos);
}

}  // namespace
