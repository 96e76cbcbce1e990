// SPDX-License-Identifier: MIT
// Links met inside folders are not followed, so a name planted there cannot make a run read a
// file it points to; named links are. The files written for an icon nobody else may read are
// not readable by others either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/command.h"
#include "convert/converter.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

void CopySample(const std::string& sample, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(SamplesDir / sample, to, fs::copy_options::overwrite_existing);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

unsigned ModeOf(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  return ec ? 0 : static_cast<unsigned>(status.permissions()) & 07777;
}

// in/ holds an icon and two links planted beside it, one to a private icon and one in a
// subfolder; the private one is also linked from outside.
void PlantLinks(const fs::path& work) {
  CopySample("SUN.ICO", work / "in" / "sun.ico");
  CopySample("MOON.ICO", work / "secret.ico");
  fs::permissions(work / "secret.ico", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(work / "secret.ico", work / "in" / "evil.ico");
  fs::create_directories(work / "in" / "sub");
  fs::create_symlink("../../secret.ico", work / "in" / "sub" / "deep.ico");
  fs::create_symlink("secret.ico", work / "named.ico");
}

TEST(InputLinks, ALinkInsideAFolderIsSkippedWithANote) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  PlantLinks(work.path());
  const auto result = command::Run("--lenient --recursive --out out in");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Contains(result.output,
                       "korvantis-convert: in/evil.ico: skipped: a link, which is "
                       "not followed inside folders\n"))
      << result.output;
  EXPECT_TRUE(Contains(result.output,
                       "korvantis-convert: in/sub/deep.ico: skipped: a link, "
                       "which is not followed inside folders\n"))
      << result.output;
  EXPECT_TRUE(Contains(result.output, "1 icon: 2 written, 0 unchanged, in ")) << result.output;
  EXPECT_EQ(harness::DirectoryNames(work.path() / "out"),
            (std::vector<std::string>{"x_SUN.64P", "x_SUN.bmp"}));

  // A note, not an error: --quiet leaves it out.
  const auto quiet = command::Run("--quiet --recursive --out quiet in");
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
}

// Every kind of entry named like an icon, as the folder's listing gives its type: a folder, or a
// link to one, is passed over without a word and never entered through the link; each of the
// rest is said once (in the order the folder lists them), and only the icon is converted.
TEST(InputLinks, EachKindOfEntryNamedLikeAnIconIsTakenAsItIs) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const fs::path in = work.path() / "in";
  CopySample("SUN.ICO", in / "sub" / "A.ICO");
  fs::create_directories(in / "real.ico");
  fs::create_symlink("sub", in / "linked.ico");
  fs::create_symlink("sub", in / ".hidden link.ico");
  fs::create_symlink("nowhere", in / "broken.ico");
  CopySample("MOON.ICO", in / ".hidden.ico");
  ASSERT_TRUE(command::MakeFifo(in / "queue.ico"));
  const auto result = command::Run("--recursive --out out in");
  EXPECT_EQ(result.status, 1) << result.output;
  std::vector<std::string> lines;
  std::istringstream said(result.output);
  for (std::string line; std::getline(said, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << result.output;
  EXPECT_TRUE(lines.back().starts_with("1 icon: 2 written, 0 unchanged, in ")) << result.output;
  lines.pop_back();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "korvantis-convert: in/.hidden.ico: skipped: a hidden file, which "
                       "korvantis does not list",
                       "korvantis-convert: in/broken.ico: skipped: a link, which is not followed "
                       "inside folders",
                       "korvantis-convert: in/queue.ico: a FIFO, not a file",
                   }));
  EXPECT_EQ(harness::DirectoryNames(work.path() / "out"),
            (std::vector<std::string>{"x_A.64P", "x_A.bmp"}));
}

TEST(InputLinks, ANamedLinkIsFollowed) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  PlantLinks(work.path());
  const auto result = command::Run("--out out named.ico in/evil.ico");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Contains(result.output, "2 icons: 4 written, 0 unchanged, in ")) << result.output;
  EXPECT_EQ(harness::ReadFile(work.path() / "out" / "x_NAMED.bmp"),
            harness::ReadFile(work.path() / "out" / "x_EVIL.bmp"));
}

// A link that takes a listed file's place before it is opened is not followed either.
TEST(InputLinks, AFileOfAFolderReplacedByALinkIsNotRead) {
  KORVANTIS_LINUX_ONLY("symbolic links");
  harness::TempDir work;
  PlantLinks(work.path());
  ConvertOptions options;
  options.outDir = work.path() / "out";
  fs::create_directories(options.outDir);
  const OutputFolder out(options.outDir);
  PlannedIcon listed;
  listed.input = (work.path() / "in" / "evil.ico").string();
  listed.baseName = "EVIL";
  listed.inFolder = true;
  EXPECT_EQ(ConvertPlannedIcon(listed, options, out).error,
            "a link, which is not followed inside folders");
  PlannedIcon named = listed;
  named.inFolder = false;
  EXPECT_EQ(ConvertPlannedIcon(named, options, out).error, "");
  EXPECT_EQ(harness::DirectoryNames(options.outDir),
            (std::vector<std::string>{"x_EVIL.64P", "x_EVIL.bmp"}));
}

struct ModeCase {
  unsigned input;
  unsigned output;  // under umask 022
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << std::oct << c.input;
}

class OutputModeTest : public ::testing::TestWithParam<ModeCase> {};

// Both ways of writing: a new name, and the same again over the files of the first run.
TEST_P(OutputModeTest, OthersReadTheOutputsOnlyWhereTheyMayReadTheIcon) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  CopySample("SUN.ICO", work.path() / "in" / "sun.ico");
  fs::permissions(work.path() / "in" / "sun.ico", static_cast<fs::perms>(GetParam().input));
  for (int run = 0; run < 2; ++run) {
    const auto result = command::RunShell("umask 022 && \"$KC\" --out out in/sun.ico 2>&1");
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* name : {"x_SUN.bmp", "x_SUN.64P"}) {
      EXPECT_EQ(ModeOf(work.path() / "out" / name), GetParam().output)
          << name << " in run " << run + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, OutputModeTest,
                         ::testing::Values(ModeCase{0644, 0644}, ModeCase{0640, 0640},
                                           ModeCase{0600, 0600}, ModeCase{0604, 0604},
                                           ModeCase{0400, 0600}, ModeCase{0444, 0644}),
                         [](const auto& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Input%03o", info.param.input);
                           return std::string(name);
                         });

}  // namespace
