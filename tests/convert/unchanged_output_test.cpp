// SPDX-License-Identifier: MIT
// A re-run over a converted collection: outputs that already hold their bytes are left alone
// (same file, same time stamps), anything else in their place is written as a first run writes
// it, and the summary says which was which. What is already there is never trusted further than
// a fresh file would be: links are not followed, FIFOs not waited on, looser permissions not kept.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert/command.h"
#include "convert/progress.h"
#include "convert/unchanged_output.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

constexpr fs::perms Private = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms Public = Private | fs::perms::group_read | fs::perms::others_read;

#ifndef _WIN32
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct stat LookAt(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// Same file, never opened for writing, renamed over or changed in its permissions.
void ExpectUntouched(const struct stat& before, const fs::path& path) {
  const struct stat now = LookAt(path);
  EXPECT_EQ(now.st_ino, before.st_ino) << path;
  EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec) << path;
  EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << path;
  EXPECT_EQ(now.st_ctim.tv_sec, before.st_ctim.tv_sec) << path;
  EXPECT_EQ(now.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << path;
}

// in/ holds SUN.ICO and MOON.ICO, out/ what a first run wrote of them.
void ConvertOnce(const fs::path& work) {
  fs::create_directories(work / "in");
  fs::copy_file(SamplesDir / "SUN.ICO", work / "in" / "SUN.ICO");
  fs::copy_file(SamplesDir / "MOON.ICO", work / "in" / "MOON.ICO");
  const auto first = command::Run("--out out in");
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_TRUE(first.output.starts_with("2 icons: 4 written, 0 unchanged, in ")) << first.output;
}

const char* const Outputs[] = {"x_SUN.bmp", "x_SUN.64P", "x_MOON.bmp", "x_MOON.64P"};

TEST(UnchangedOutputs, ARunAgainLeavesEveryFileAsItWas) {
  harness::TempDir work;
  ConvertOnce(work.path());
  std::vector<struct stat> before;
  for (const char* name : Outputs) before.push_back(LookAt(work.path() / "out" / name));

  const auto again = command::Run("--out out in");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(again.output.starts_with("2 icons: 0 written, 4 unchanged, in ")) << again.output;
  for (std::size_t i = 0; i < before.size(); ++i) {
    ExpectUntouched(before[i], work.path() / "out" / Outputs[i]);
  }
  EXPECT_EQ(harness::DirectoryNames(work.path() / "out").size(), 4u);
}

TEST(UnchangedOutputs, VerboseNamesTheFilesLeftAsTheyWere) {
  harness::TempDir work;
  ConvertOnce(work.path());
  harness::WriteFile(work.path() / "out" / "x_MOON.64P", "old");
  const auto again = command::Run("--verbose --out out in");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(Contains(again.output,
                       "in/SUN.ICO: image 1 of 1: 32 × 32, 4 bits; x_SUN.bmp and "
                       "x_SUN.64P unchanged\n"))
      << again.output;
  EXPECT_TRUE(Contains(again.output,
                       "in/MOON.ICO: image 1 of 1: 32 × 32, 4 bits; x_MOON.bmp "
                       "unchanged\n"))
      << again.output;
  EXPECT_TRUE(Contains(again.output, "2 icons: 1 written, 3 unchanged, in ")) << again.output;
}

TEST(UnchangedOutputs, ForceWritesEveryFileAfresh) {
  harness::TempDir work;
  ConvertOnce(work.path());
  const fs::path bmp = work.path() / "out" / "x_SUN.bmp";
  const std::string bytes = harness::ReadFile(bmp);
  fs::create_hard_link(bmp, work.path() / "kept.bmp");  // holds the old file's inode
  const auto forced = command::Run("--force --out out in");
  EXPECT_EQ(forced.status, 0) << forced.output;
  EXPECT_TRUE(forced.output.starts_with("2 icons: 4 written, 0 unchanged, in ")) << forced.output;
  EXPECT_NE(LookAt(bmp).st_ino, LookAt(work.path() / "kept.bmp").st_ino);
  EXPECT_EQ(harness::ReadFile(bmp), bytes);
}

TEST(UnchangedOutputs, TenIconsAddedAreTheOnlyOnesWritten) {
  harness::TempDir work;
  fs::create_directories(work.path() / "in");
  const auto icon = [&](int i) { return work.path() / "in" / ("I" + std::to_string(i) + ".ICO"); };
  for (int i = 0; i < 30; ++i) fs::copy_file(SamplesDir / "STAR.ICO", icon(i));
  ASSERT_EQ(command::Run("--quiet --jobs 3 --format bmp --out out in").status, 0);
  for (int i = 30; i < 40; ++i) fs::copy_file(SamplesDir / "STAR.ICO", icon(i));
  const auto again = command::Run("--jobs 3 --format bmp --out out in");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(again.output.starts_with("40 icons: 10 written, 30 unchanged, in ")) << again.output;
}

// An alias output left as it is is the new owner's in the folder's record of aliases, so a later
// run that replaces it does not name the icon it was first written for.
TEST(UnchangedOutputs, AnAliasLeftAsItIsChangesHandsInTheRecord) {
  harness::TempDir work;
  fs::create_directories(work.path() / "in");
  fs::copy_file(SamplesDir / "SUN.ICO", work.path() / "in" / "My Favourite Icon.ico");
  ASSERT_EQ(command::Run("--quiet --format bmp --out out in").status, 0);
  fs::rename(work.path() / "in" / "My Favourite Icon.ico",
             work.path() / "in" / "My Favourite Idea.ico");
  const auto same = command::Run("--format bmp --out out in");
  EXPECT_EQ(same.status, 0) << same.output;
  EXPECT_EQ(same.output.find("warning"), std::string::npos) << same.output;
  EXPECT_TRUE(same.output.starts_with("1 icon: 0 written, 1 unchanged, in ")) << same.output;

  fs::copy_file(SamplesDir / "MOON.ICO", work.path() / "in" / "My Favourite Idea.ico",
                fs::copy_options::overwrite_existing);
  const auto other = command::Run("--format bmp --out out in");
  EXPECT_EQ(other.status, 0) << other.output;
  EXPECT_EQ(other.output.find("warning"), std::string::npos) << other.output;
  EXPECT_TRUE(other.output.starts_with("1 icon: 1 written, 0 unchanged, in ")) << other.output;
}

// What takes the place of x_SUN.bmp between two runs: the bitmap is then written as a first run
// writes it, or fails as it would; x_SUN.64P stays as it was either way.
struct Replaced {
  const char* name;
  std::function<void(const fs::path& bmp, const std::string& bytes)> plant;
  bool written;  // false: the second run cannot write it, as the first could not have either
};

void PrintTo(const Replaced& c, std::ostream* out) {
  *out << c.name;
}

class ReplacedOutputTest : public ::testing::TestWithParam<Replaced> {};

TEST_P(ReplacedOutputTest, IsWrittenAsAFirstRunWouldWriteIt) {
  const Replaced& c = GetParam();
  harness::TempDir work;
  ConvertOnce(work.path());
  const fs::path bmp = work.path() / "out" / "x_SUN.bmp";
  const std::string bytes = harness::ReadFile(bmp);
  fs::remove(bmp);
  c.plant(bmp, bytes);
  const struct stat planted = LookAt(bmp);
  const struct stat block = LookAt(work.path() / "out" / "x_SUN.64P");

  const auto again = command::Run("--out out in");
  ExpectUntouched(block, work.path() / "out" / "x_SUN.64P");
  if (c.written) {
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(again.output.starts_with("2 icons: 1 written, 3 unchanged, in ")) << again.output;
    const struct stat now = LookAt(bmp);
    EXPECT_TRUE(S_ISREG(now.st_mode));
    EXPECT_NE(now.st_ino, planted.st_ino);  // a new file in its place, never written into
    EXPECT_EQ(harness::ReadFile(bmp), bytes);
  } else {
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_TRUE(Contains(again.output, "in/SUN.ICO: cannot write x_SUN.bmp: a folder has its name"))
        << again.output;
    EXPECT_TRUE(fs::is_directory(bmp));
  }
  EXPECT_EQ(harness::DirectoryNames(work.path() / "out").size(), 4u);  // no temporary file left
}

// Links are planted as links to a file with exactly the right bytes, which stays as it is.
void LinkToTheRightBytes(const fs::path& bmp, const std::string& bytes, bool hard) {
  const fs::path target = bmp.parent_path().parent_path() / "right.bmp";
  harness::WriteFile(target, bytes);
  if (hard) {
    fs::create_hard_link(target, bmp);
  } else {
    fs::create_symlink(target, bmp);
  }
}

INSTANTIATE_TEST_SUITE_P(
    UnchangedOutputs, ReplacedOutputTest,
    ::testing::Values(
        Replaced{"AByteAltered",
                 [](const fs::path& bmp, std::string bytes) {
                   bytes[1000] = static_cast<char>(bytes[1000] ^ 0x01);
                   harness::WriteFile(bmp, bytes);
                 },
                 true},
        Replaced{"TheLastByteAltered",
                 [](const fs::path& bmp, std::string bytes) {
                   bytes.back() = static_cast<char>(bytes.back() ^ 0x80);
                   harness::WriteFile(bmp, bytes);
                 },
                 true},
        Replaced{"CutShort",
                 [](const fs::path& bmp, const std::string& bytes) {
                   harness::WriteFile(bmp, bytes.substr(0, 2165));
                 },
                 true},
        Replaced{"OneByteLonger",
                 [](const fs::path& bmp, const std::string& bytes) {
                   harness::WriteFile(bmp, bytes + '\0');
                 },
                 true},
        Replaced{"Empty",
                 [](const fs::path& bmp, const std::string&) { harness::WriteFile(bmp, ""); },
                 true},
        Replaced{"ALinkToTheRightBytes",
                 [](const fs::path& bmp, const std::string& bytes) {
                   LinkToTheRightBytes(bmp, bytes, false);
                 },
                 true},
        Replaced{"AFIFO",
                 [](const fs::path& bmp, const std::string&) {
                   ASSERT_EQ(mkfifo(bmp.c_str(), 0644), 0);
                 },
                 true},
        Replaced{"AFolder",
                 [](const fs::path& bmp, const std::string&) { fs::create_directory(bmp); },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnchangedOutputs, TheLinkedFileStaysAsItWas) {
  harness::TempDir work;
  ConvertOnce(work.path());
  const fs::path bmp = work.path() / "out" / "x_SUN.bmp";
  const std::string bytes = harness::ReadFile(bmp);
  fs::remove(bmp);
  LinkToTheRightBytes(bmp, bytes, false);
  const struct stat target = LookAt(work.path() / "right.bmp");
  ASSERT_EQ(command::Run("--quiet --out out in").status, 0);
  ExpectUntouched(target, work.path() / "right.bmp");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(bmp)));
}

// Permissions of the file there against those a fresh write gives under umask 022: a file that
// grants others more than that is written anew, one that grants less is left as it is.
struct Permissions {
  const char* name;
  fs::perms input;
  fs::perms output;  // of the file there, holding the right bytes
  bool unchanged;
  fs::perms after;
};

void PrintTo(const Permissions& c, std::ostream* out) {
  *out << c.name;
}

class PermissionsTest : public ::testing::TestWithParam<Permissions> {};

TEST_P(PermissionsTest, AreNeverLooserThanAFreshWriteWouldMakeThem) {
  const Permissions& c = GetParam();
  harness::TempDir work;
  ConvertOnce(work.path());
  const fs::path bmp = work.path() / "out" / "x_SUN.bmp";
  fs::permissions(work.path() / "in" / "SUN.ICO", c.input);
  fs::permissions(bmp, c.output);
  const struct stat before = LookAt(bmp);
  const auto again = command::RunShell("umask 022; \"$KC\" --format bmp --out out in/SUN.ICO 2>&1");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(again.output.starts_with(c.unchanged ? "1 icon: 0 written, 1 unchanged, in "
                                                   : "1 icon: 1 written, 0 unchanged, in "))
      << again.output;
  if (c.unchanged) ExpectUntouched(before, bmp);
  EXPECT_EQ(fs::status(bmp).permissions(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    UnchangedOutputs, PermissionsTest,
    ::testing::Values(
        Permissions{"AsAFreshWrite", Public, Public, true, Public},
        Permissions{"ReadableByOthersOfAPrivateIcon", Private, Public, false, Private},
        Permissions{"ReadableByTheGroupOfAPrivateIcon", Private, Private | fs::perms::group_read,
                    false, Private},
        Permissions{"WritableByOthers", Public, Public | fs::perms::others_write, false, Public},
        Permissions{"WithTheSetUserIdBit", Public, Public | fs::perms::set_uid, false, Public},
        Permissions{"TighterThanAFreshWrite", Public, Private, true, Private}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnchangedOutputs, AFileOfAnotherUserIsWrittenAnew) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  harness::TempDir work;
  ConvertOnce(work.path());
  const fs::path bmp = work.path() / "out" / "x_SUN.bmp";
  ASSERT_EQ(chown(bmp.c_str(), 65534, 65534), 0);
  const auto again = command::Run("--format bmp --out out in/SUN.ICO");
  EXPECT_TRUE(again.output.starts_with("1 icon: 1 written, 0 unchanged, in ")) << again.output;
  EXPECT_EQ(LookAt(bmp).st_uid, 0u);
}

TEST(UnchangedOutputs, AFileThatCannotBeReadIsWrittenAnew) {
  harness::TempDir work;
  ConvertOnce(work.path());
  const command::UserPrefix user = command::AsUnprivilegedUser(work.path());
  if (!user.whyNot.empty()) GTEST_SKIP() << user.whyNot;
  // Made again by the user who runs the converter, then closed to that user's reading.
  fs::remove_all(work.path() / "out");
  fs::create_directory(work.path() / "out");
  fs::permissions(work.path() / "out", fs::perms::all);
  ASSERT_EQ(
      command::RunShell(user.command + "\"$KC\" --quiet --format bmp --out out in/SUN.ICO").status,
      0);
  const fs::path bmp = work.path() / "out" / "x_SUN.bmp";
  fs::permissions(bmp, fs::perms::owner_write);
  const auto again =
      command::RunShell(user.command + "\"$KC\" --format bmp --out out in/SUN.ICO 2>&1");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(again.output.starts_with("1 icon: 1 written, 0 unchanged, in ")) << again.output;
}

#else
// Windows has no POSIX shell to run the converter from, nor inode numbers, change times or
// POSIX permissions to compare: these are skipped there (windows.convert_samples runs the .exe
// twice over the samples).
constexpr const char* PosixRuns = "runs korvantis-convert from a POSIX shell, POSIX file stats";
TEST(UnchangedOutputs, ARunAgainLeavesEveryFileAsItWas) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, VerboseNamesTheFilesLeftAsTheyWere) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, ForceWritesEveryFileAfresh) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, TenIconsAddedAreTheOnlyOnesWritten) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, AnAliasLeftAsItIsChangesHandsInTheRecord) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(ReplacedOutputTest, IsWrittenAsAFirstRunWouldWriteIt) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, TheLinkedFileStaysAsItWas) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(PermissionsTest, AreNeverLooserThanAFreshWriteWouldMakeThem) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, AFileOfAnotherUserIsWrittenAnew) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
TEST(UnchangedOutputs, AFileThatCannotBeReadIsWrittenAnew) {
  KORVANTIS_LINUX_ONLY(PosixRuns);
}
#endif  // _WIN32

// The look itself, on what may have taken the name since the folder was listed.
struct Look {
  const char* name;
  std::function<void(const fs::path& file, const std::vector<std::uint8_t>& bytes)> plant;
  bool typeKnown;  // as the listing gave it; a name may have changed since
  bool holds;
  const char* linuxOnly = nullptr;  // why the case cannot be made on Windows
};

void PrintTo(const Look& c, std::ostream* out) {
  *out << c.name;
}

class LookTest : public ::testing::TestWithParam<Look> {};

TEST_P(LookTest, TakesOnlyARegularFileWithTheBytes) {
  const Look& c = GetParam();
  if (c.linuxOnly != nullptr) {
    KORVANTIS_LINUX_ONLY(c.linuxOnly);
  }
  harness::TempDir work;
  const std::vector<std::uint8_t> bytes(2166, 0x5A);
  c.plant(work.path() / "x_A.bmp", bytes);
  const HostFolder folder(work.path());
  ASSERT_TRUE(folder.IsOpen());
  EXPECT_EQ(HoldsExactly(folder, "x_A.bmp", bytes, 0644, c.typeKnown), c.holds);
}

void Bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  harness::WriteFile(file, std::string(bytes.begin(), bytes.end()));
  fs::permissions(file, Public);
}

INSTANTIATE_TEST_SUITE_P(
    UnchangedOutputs, LookTest,
    ::testing::Values(Look{"TheBytes", Bytes, true, true},
                      Look{"TheBytesOfUnknownType", Bytes, false, true},
                      Look{"ALinkToTheBytesListedAsAFile",
                           [](const fs::path& file, const std::vector<std::uint8_t>& bytes) {
                             Bytes(file.parent_path() / "target", bytes);
                             fs::create_symlink("target", file);
                           },
                           true, false, "symbolic links"},
                      Look{"ALinkToTheBytesOfUnknownType",
                           [](const fs::path& file, const std::vector<std::uint8_t>& bytes) {
                             Bytes(file.parent_path() / "target", bytes);
                             fs::create_symlink("target", file);
                           },
                           false, false, "symbolic links"},
                      Look{"AFIFOListedAsAFile",
                           [](const fs::path& file, const std::vector<std::uint8_t>&) {
                             ASSERT_TRUE(command::MakeFifo(file));
                           },
                           true, false, "FIFOs"},
                      Look{"AFolderListedAsAFile",
                           [](const fs::path& file, const std::vector<std::uint8_t>&) {
                             fs::create_directory(file);
                           },
                           true, false},
                      Look{"Missing", [](const fs::path&, const std::vector<std::uint8_t>&) {},
                           true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnchangedOutputs, UnchangedWordsNameTheFilesLeftAsTheyWere) {
  const std::vector<std::string> three = {"x_A.bmp", "x_A.64P", "x_A.png"};
  EXPECT_EQ(UnchangedWords(three, 0), "");
  EXPECT_EQ(UnchangedWords(three, 0b010), "; x_A.64P unchanged");
  EXPECT_EQ(UnchangedWords(three, 0b011), "; x_A.bmp and x_A.64P unchanged");
  EXPECT_EQ(UnchangedWords(three, 0b111), "; x_A.bmp, x_A.64P and x_A.png unchanged");
}

}  // namespace
