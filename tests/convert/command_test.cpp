// SPDX-License-Identifier: MIT
// What korvantis-convert says and does when a collection is not as it should be: every failure
// with its true reason and exit status, nothing written for what is refused, no hang on a FIFO,
// bounded reads of huge files, and a clean stop on Ctrl-C and SIGTERM.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/command.h"
#include "convert/progress.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

void CopySample(const std::string& sample, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(SamplesDir / sample, to, fs::copy_options::overwrite_existing);
}

using command::AsUnprivilegedUser;
using command::UserPrefix;

struct ErrorCase {
  const char* name;
  std::function<void(const fs::path& work)> setUp;
  const char* arguments;
  int status;
  std::vector<const char*> said;    // what the output must hold
  std::vector<const char*> absent;  // files that must not be written
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandErrorTest, SaysWhatWentWrongAndExitsAsItShould) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  const ErrorCase& c = GetParam();
  harness::TempDir work;
  c.setUp(work.path());
  const auto result = command::Run(c.arguments);
  EXPECT_EQ(result.status, c.status) << result.output;
  for (const char* line : c.said) {
    EXPECT_NE(result.output.find(line), std::string::npos) << "missing: " << line << "\nin:\n"
                                                           << result.output;
  }
  for (const char* file : c.absent) EXPECT_FALSE(fs::exists(work.path() / file)) << file;
}

const char* const Refused[] = {"x_NOTES.bmp", "x_NOTES.64P", "x_TINY.bmp"};

INSTANTIATE_TEST_SUITE_P(
    Errors, CommandErrorTest,
    ::testing::Values(
        ErrorCase{"NotAnIcon",
                  [](const fs::path& w) {
                    harness::WriteFile(w / "notes.ico", "shopping: milk, bread, icons\n");
                    harness::WriteFile(w / "tiny.ico", "hello");
                  },
                  "notes.ico tiny.ico",
                  1,
                  {"korvantis-convert: notes.ico: 29 bytes: not an icon",
                   "korvantis-convert: tiny.ico: 5 bytes: not an icon",
                   "0 icons: 0 written, 0 unchanged, in"},
                  {Refused[0], Refused[1], Refused[2]}},
        ErrorCase{"MissingAndNotAFolderOnTheWay",
                  [](const fs::path& w) { CopySample("SUN.ICO", w / "sun.ico"); },
                  "gone.ico sun.ico/inside.ico",
                  1,
                  {"korvantis-convert: gone.ico: no such file or folder",
                   "korvantis-convert: sun.ico/inside.ico: not a directory",
                   "korvantis-convert: no icon found"},
                  {}},
        ErrorCase{"LinkLoop",
                  [](const fs::path& w) { fs::create_symlink(w / "loop.ico", w / "loop.ico"); },
                  "loop.ico",
                  1,
                  {"korvantis-convert: loop.ico: too many levels of symbolic links"},
                  {"x_LOOP.bmp"}},
        ErrorCase{"FifoAndDevice",
                  [](const fs::path& w) {
                    ASSERT_TRUE(command::MakeFifo(w / "pipe.ico"));
                    fs::create_directories(w / "in");
                    ASSERT_TRUE(command::MakeFifo(w / "in" / "queue.ico"));
                    CopySample("SUN.ICO", w / "in" / "sun.ico");
                  },
                  "pipe.ico /dev/null in",
                  1,
                  {"korvantis-convert: pipe.ico: a FIFO, not a file",
                   "korvantis-convert: /dev/null: a device, not a file",
                   "korvantis-convert: in/queue.ico: a FIFO, not a file",
                   "1 icon: 2 written, 0 unchanged, in"},
                  {"x_PIPE.bmp", "x_QUEUE.bmp"}},
        ErrorCase{"HiddenFiles",
                  [](const fs::path& w) {
                    CopySample("SUN.ICO", w / "in" / ".sun.ico");
                    CopySample("STAR.ICO", w / "in" / "star.ico");
                    CopySample("SUN.ICO", w / ".named.ico");
                  },
                  "in .named.ico",
                  1,
                  {"korvantis-convert: in/.sun.ico: skipped: a hidden file, which korvantis does "
                   "not list",
                   "korvantis-convert: .named.ico: a hidden file, which korvantis does not list",
                   "1 icon: 2 written, 0 unchanged, in"},
                  {"x_SUN.bmp", "x_.NAMED.bmp", "x_NAMED.bmp"}},
        ErrorCase{"RecursionPastLinksToFoldersOnTheWay",
                  [](const fs::path& w) {
                    CopySample("SUN.ICO", w / "in" / "sun.ico");
                    CopySample("STAR.ICO", w / "in" / "sub" / "star.ico");
                    fs::create_directory_symlink(".", w / "in" / "self");
                    fs::create_directory_symlink("..", w / "in" / "sub" / "up");
                    fs::create_directory_symlink(w / "in", w / "in" / "sub" / "again");
                  },
                  "--recursive in",
                  0,
                  {"2 icons: 4 written, 0 unchanged, in"},
                  {}},
        ErrorCase{"NothingFound",
                  [](const fs::path& w) {
                    fs::create_directories(w / "empty");
                    fs::create_directories(w / "full" / "folder.ico");
                    harness::WriteFile(w / "full" / "readme.txt", "no icons here");
                  },
                  "empty full",
                  1,
                  {"korvantis-convert: no icon found"},
                  {}},
        ErrorCase{"AFolderWhereAnOutputGoes",
                  [](const fs::path& w) {
                    CopySample("SUN.ICO", w / "sun.ico");
                    fs::create_directories(w / "x_SUN.bmp");
                  },
                  "sun.ico",
                  1,
                  {"korvantis-convert: sun.ico: cannot write x_SUN.bmp: a folder has its name"},
                  {}},
        ErrorCase{"NeitherNamedNorMadeAsAnIcon",
                  [](const fs::path& w) {
                    harness::WriteFile(w / "notes.txt", "shopping: milk, bread, icons\n");
                  },
                  "--lenient notes.txt",
                  1,
                  {"korvantis-convert: notes.txt: 29 bytes: not an icon"},
                  {"x_NOTES.bmp", "x_NOTES.64P"}},
        ErrorCase{"OutNamedLikeAnImage",
                  [](const fs::path& w) { CopySample("SUN.ICO", w / "sun.ico"); },
                  "-o out.64p sun.ico",
                  2,
                  {"korvantis-convert: -o out.64p: -o takes a folder, not a file name"},
                  {"out.64p", "x_SUN.bmp"}},
        ErrorCase{"OutNamedLikeAnImageInCapitals",
                  [](const fs::path& w) { CopySample("SUN.ICO", w / "sun.ico"); },
                  "--out pictures/X_SUN.BMP sun.ico",
                  2,
                  {"korvantis-convert: -o pictures/X_SUN.BMP: -o takes a folder, not a file name"},
                  {"pictures", "x_SUN.bmp"}},
        ErrorCase{"OutIsAFile",
                  [](const fs::path& w) {
                    CopySample("SUN.ICO", w / "sun.ico");
                    harness::WriteFile(w / "out", "a file");
                  },
                  "--out out sun.ico",
                  1,
                  {"korvantis-convert: --out out: not a folder"},
                  {"x_SUN.bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad usage, whoever finds it (the option parser or the converter): every line said starts with
// the program's name, nothing is written, and the exit status is 2.
TEST(Command, BadUsageIsOneNamedLineAndStatus2) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  struct Usage {
    const char* arguments;
    const char* said;
  };
  for (const Usage& c : {
           Usage{"", "korvantis-convert: PATH is required"},
           Usage{"--bogus sun.ico",
                 "korvantis-convert: The following argument was not expected: "
                 "--bogus"},
           Usage{"--rotate 4 sun.ico", "korvantis-convert: --rotate: a number from 0 to 3"},
           Usage{"--format gif sun.ico", "korvantis-convert: --format: gif not in"},
           Usage{"--jobs 0 sun.ico", "korvantis-convert: --jobs: Value 0 not in range 1 to 64"},
           Usage{"sun.ico --out", "korvantis-convert: --out: 1 required TEXT missing"},
           Usage{"-o icon.png sun.ico", "korvantis-convert: -o icon.png: -o takes a folder"},
       }) {
    harness::TempDir work;
    CopySample("SUN.ICO", work.path() / "sun.ico");
    const auto result =
        command::RunShell(std::string("\"$KC\" ") + c.arguments + " 2>&1 >/dev/null");
    EXPECT_EQ(result.status, 2) << c.arguments << "\n" << result.output;
    EXPECT_TRUE(result.output.starts_with(c.said)) << c.arguments << "\n" << result.output;
    std::istringstream lines(result.output);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_TRUE(line.starts_with("korvantis-convert: ")) << c.arguments << ": " << line;
    }
    EXPECT_EQ(count, 1) << c.arguments << "\n" << result.output;
    EXPECT_EQ(harness::DirectoryNames(work.path()).size(), 1u) << c.arguments;
  }
}

TEST(Command, HelpIsTheSameForBothFlagsAndFitsEightyColumns) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  const auto help = command::Run("--help");
  const auto h = command::Run("-h");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.output, help.output);
  EXPECT_TRUE(help.output.starts_with("Enlarges 32 x 32")) << help.output;
  EXPECT_NE(help.output.find("Usage: korvantis-convert [OPTIONS] PATH...\n"), std::string::npos)
      << help.output;
  std::istringstream lines(help.output);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_GT(count, 15);
}

// A folder that is there is written into whatever its name; a missing one of any other name is
// made.
TEST(Command, OutFoldersNamedLikeImagesAreTakenOnceTheyExist) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  CopySample("SUN.ICO", work.path() / "sun.ico");
  fs::create_directories(work.path() / "out.64p");
  const auto there = command::Run("-o out.64p sun.ico");
  EXPECT_EQ(there.status, 0) << there.output;
  EXPECT_EQ(fs::file_size(work.path() / "out.64p" / "x_SUN.64P"), 2054u);
  const auto made = command::Run("-o out.d/icons sun.ico");
  EXPECT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(fs::file_size(work.path() / "out.d" / "icons" / "x_SUN.bmp"), 2166u);
}

// A file named on the command line is an icon by what it holds: one named otherwise is converted
// under its own name with a note, which --quiet keeps back.
TEST(Command, AnIconNamedOtherwiseIsConvertedWithANote) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  CopySample("SUN.ICO", work.path() / "sun.png");
  CopySample("STAR.ICO", work.path() / "Star Icon");
  CopySample("SUN.ICO", work.path() / "ref" / "sun.ico");
  CopySample("MOON.ICO", work.path() / "in" / "moon.png");  // in a folder, only names count
  const auto result = command::Run("sun.png 'Star Icon' in");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("korvantis-convert: note: sun.png: an icon, though its name does "
                               "not end in .ico\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("korvantis-convert: note: Star Icon: an icon, though its name "
                               "does not end in .ico\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("2 icons: 4 written, 0 unchanged, in"), std::string::npos)
      << result.output;
  ASSERT_EQ(command::Run("--out ref ref/sun.ico").status, 0);
  EXPECT_EQ(harness::ReadFile(work.path() / "x_SUN.bmp"),
            harness::ReadFile(work.path() / "ref" / "x_SUN.bmp"));
  EXPECT_EQ(fs::file_size(work.path() / "x_STARIC~1.64P"), 2054u);
  EXPECT_FALSE(fs::exists(work.path() / "x_MOON.bmp"));

  const auto quiet = command::Run("-q -o q sun.png");
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
}

TEST(Command, AFullStandardOutputIsAnError) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  for (const char* arguments :
       {"--help", "--version", "-v " KORVANTIS_SOURCE_DIR "/samples/SUN.ICO"}) {
    harness::TempDir work;
    const auto result = command::RunShell(std::string("\"$KC\" ") + arguments + " 2>&1 >/dev/full");
    EXPECT_EQ(result.status, 1) << arguments << "\n" << result.output;
    EXPECT_NE(result.output.find("korvantis-convert: cannot write to standard output: no space "
                                 "left on device"),
              std::string::npos)
        << result.output;
  }
}

TEST(Command, ADeletedCurrentFolderDoesNotMatterWithAbsolutePaths) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const fs::path gone = work.path() / "gone";
  fs::create_directories(gone);
  CopySample("SUN.ICO", work.path() / "in" / "sun.ico");
  const auto result = command::RunShell("cd '" + gone.string() + "' && rmdir '" + gone.string() +
                                        "' && \"$KC\" --out '" + (work.path() / "out").string() +
                                        "' '" + (work.path() / "in").string() + "' 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(fs::file_size(work.path() / "out" / "x_SUN.bmp"), 2166u);
}

TEST(Command, PermissionDeniedIsSaidAsSuch) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const UserPrefix asUser = AsUnprivilegedUser(work.path());
  if (!asUser.whyNot.empty()) GTEST_SKIP() << asUser.whyNot;
  CopySample("SUN.ICO", work.path() / "locked" / "sun.ico");
  CopySample("SUN.ICO", work.path() / "tree" / "sub" / "sun.ico");
  CopySample("STAR.ICO", work.path() / "tree" / "star.ico");
  CopySample("MOON.ICO", work.path() / "secret.ico");
  CopySample("SUN.ICO", work.path() / "unlisted" / "sun.ico");
  fs::permissions(work.path() / "locked", fs::perms::none);
  // Entered but not listed: the file itself could be read.
  fs::permissions(work.path() / "unlisted",
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(work.path() / "tree" / "sub", fs::perms::none);
  fs::permissions(work.path() / "secret.ico", fs::perms::none);
  fs::create_directories(work.path() / "out");
  fs::permissions(work.path() / "out", fs::perms::all);

  const auto result = command::RunShell(
      "cd '" + work.path().string() + "' && " + asUser.command +
      "\"$KC\" --recursive --out out locked tree secret.ico unlisted/sun.ico 2>&1");
  fs::permissions(work.path() / "locked", fs::perms::owner_all);
  fs::permissions(work.path() / "tree" / "sub", fs::perms::owner_all);
  EXPECT_EQ(result.status, 1) << result.output;
  for (const char* line : {"korvantis-convert: locked: cannot read the folder: permission denied",
                           "korvantis-convert: tree/sub: cannot read the folder: permission denied",
                           "korvantis-convert: secret.ico: cannot read: permission denied",
                           "korvantis-convert: unlisted/sun.ico: cannot read its folder: "
                           "permission denied"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
  }
  EXPECT_TRUE(fs::exists(work.path() / "out" / "x_STAR.bmp"));
}

// Under a process limit that leaves room for fewer threads than --jobs asks for, the threads
// that could be started share the work, or the converter does it on its own thread, instead of
// ending with an uncaught exception or waiting for workers that never started. (The leak
// checker needs a thread of its own at exit, so it stays off here.)
struct ThreadLimit {
  const char* name;
  int processes;  // the converter's own main thread included
};

void PrintTo(const ThreadLimit& limit, std::ostream* out) {
  *out << limit.name;
}

class ThreadLimitTest : public ::testing::TestWithParam<ThreadLimit> {};

TEST_P(ThreadLimitTest, StillConvertsEverything) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const UserPrefix limited = command::UnderProcessLimit(work.path(), GetParam().processes);
  if (!limited.whyNot.empty()) GTEST_SKIP() << limited.whyNot;
  // More icons than threads asked for, so that every worker asked for is wanted.
  const std::vector<const char*> icons{"SUN.ICO",  "STAR.ICO",   "MOON.ICO",
                                       "BOAT.ICO", "FLOWER.ICO", "HEART.ICO"};
  for (const char* name : icons) CopySample(name, work.path() / "in" / name);
  fs::create_directories(work.path() / "out");
  fs::permissions(work.path() / "out", fs::perms::all);
  // A run that waits for ever ignores SIGTERM too, so timeout's KILL ends it.
  const auto result = command::RunShell(
      "cd '" + work.path().string() +
      "' && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout -k 2 20 " +
      limited.command + "\"$KC\" --jobs 4 --out out in 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("6 icons: 12 written, 0 unchanged, in "), std::string::npos)
      << result.output;
  EXPECT_EQ(harness::DirectoryNames(work.path() / "out").size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(Command, ThreadLimitTest,
                         ::testing::Values(ThreadLimit{"NoRoomForThreads", 1},
                                           ThreadLimit{"RoomForOneThread", 2},
                                           ThreadLimit{"RoomForTwoThreads", 3},
                                           ThreadLimit{"RoomForThreeThreads", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Outputs that are links, to a file elsewhere or to nothing, are replaced by the new files; what
// a link pointed to is never written through it.
TEST(Command, AnOutputThatIsALinkIsReplacedNotFollowed) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  CopySample("SUN.ICO", work.path() / "in" / "sun.ico");
  CopySample("STAR.ICO", work.path() / "in" / "star.ico");
  harness::WriteFile(work.path() / "elsewhere.txt", "keep me");
  fs::create_directories(work.path() / "out");
  fs::create_symlink(work.path() / "elsewhere.txt", work.path() / "out" / "x_SUN.bmp");
  fs::create_symlink(work.path() / "nowhere", work.path() / "out" / "x_STAR.bmp");
  const auto result = command::Run("--format bmp --out out in");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(harness::ReadFile(work.path() / "elsewhere.txt"), "keep me");
  EXPECT_FALSE(fs::exists(work.path() / "nowhere"));
  for (const char* name : {"x_SUN.bmp", "x_STAR.bmp"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(work.path() / "out" / name))) << name;
    EXPECT_EQ(fs::file_size(work.path() / "out" / name), 2166u) << name;
  }
}

#ifndef _WIN32
// User and system time of every process this one has run and waited for, so far.
double ChildProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST(Command, AHugeSparseFileCostsNoMoreThanASmallOne) {
  harness::TempDir work;
  CopySample("SUN.ICO", work.path() / "big.ico");
  constexpr std::uintmax_t ThreeGigabytes = 3ull << 30;
  fs::resize_file(work.path() / "big.ico", ThreeGigabytes);
  harness::WriteFile(work.path() / "zero.ico", "");
  fs::resize_file(work.path() / "zero.ico", ThreeGigabytes);

  // The processor time the runs take, not the time on the clock: the final sync waits for
  // whatever else the machine writes. Reading the three 3 GB files would take seconds of it.
  const double before = ChildProcessorSeconds();
  const auto strict = command::Run("-v big.ico zero.ico");
  const auto lenient = command::Run("--lenient --format bmp zero.ico");
  EXPECT_LT(ChildProcessorSeconds() - before, 1.0);
  EXPECT_EQ(strict.status, 1) << strict.output;
  EXPECT_NE(strict.output.find("big.ico: image 1 of 1: 32 × 32, 4 bits\n"), std::string::npos)
      << strict.output;
  EXPECT_NE(strict.output.find("zero.ico: 3221225472 bytes: not an icon\n"), std::string::npos)
      << strict.output;
  EXPECT_EQ(harness::ReadFile(work.path() / "x_BIG.bmp").size(), 2166u);
  EXPECT_EQ(lenient.status, 0) << lenient.output;
  EXPECT_NE(lenient.output.find("warning: zero.ico: 3221225472 bytes, not 766; read as the "
                                "program reads it"),
            std::string::npos)
      << lenient.output;
}

// Starts the converter on many icons, stops it with signals once the first files are there, and
// looks at what it leaves: whole files only, and a summary that counts exactly those.
void StopMidway(const std::function<void(pid_t)>& stop, int expectedStatus) {
  harness::TempDir work;
  const fs::path in = work.path() / "in";
  fs::create_directories(in);
  CopySample("SUN.ICO", in / "ICON0.ICO");
  constexpr int Icons = 6000;
  for (int i = 1; i < Icons; ++i) {
    fs::create_hard_link(in / "ICON0.ICO", in / ("ICON" + std::to_string(i) + ".ICO"));
  }
  const fs::path out = work.path() / "out";
  const fs::path said = work.path() / "stdout";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int output = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, 1);
    execl(KORVANTIS_CONVERT_BIN, KORVANTIS_CONVERT_BIN, "--jobs", "2", "--out", out.c_str(),
          in.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto written = [&] {
    std::error_code ec;
    return fs::exists(out / "x_ICON1.bmp", ec) || fs::exists(out / "x_ICON1000.bmp", ec);
  };
  for (int wait = 0; wait < 20000 && !written(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  stop(pid);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), expectedStatus);
  EXPECT_EQ(kill(pid, 0), -1);  // gone, threads and all

  int files = 0;
  int bitmaps = 0;
  for (const std::string& name : harness::DirectoryNames(out)) {
    ASSERT_FALSE(name.starts_with(".")) << "left behind: " << name;
    const auto size = fs::file_size(out / name);
    EXPECT_EQ(size, name.ends_with(".bmp") ? 2166u : 2054u) << name;
    ++files;
    if (name.ends_with(".bmp")) ++bitmaps;
  }
  EXPECT_GT(files, 0);
  EXPECT_LT(files, 2 * Icons) << "the run ended before the signal came";
  // Each icon under way was finished, both its files.
  EXPECT_EQ(files, 2 * bitmaps);
  const std::string summary = std::to_string(bitmaps) + (bitmaps == 1 ? " icon: " : " icons: ") +
                              std::to_string(files) + " written, 0 unchanged, in ";
  EXPECT_TRUE(harness::ReadFile(said).starts_with(summary))
      << "expected " << summary << "\nsaid " << harness::ReadFile(said);
}

TEST(Command, CtrlCStopsCleanlyWith130) {
  StopMidway([](pid_t pid) { kill(pid, SIGINT); }, 130);
}

TEST(Command, SigtermStopsCleanlyWith143) {
  StopMidway([](pid_t pid) { kill(pid, SIGTERM); }, 143);
}

// Both signals wait while the converter is stopped, so both are there when it goes on: the
// first one sent gives the exit status, and the second ends nothing early.
TEST(Command, ASecondSignalDoesNotChangeTheFirstOnesStatus) {
  StopMidway(
      [](pid_t pid) {
        kill(pid, SIGSTOP);
        int status = 0;
        waitpid(pid, &status, WUNTRACED);
        kill(pid, SIGINT);
        kill(pid, SIGTERM);
        kill(pid, SIGCONT);
      },
      130);
}

// Runs the converter with its standard output or error (into) going to a pipe that nobody reads
// until it is full, sends SIGTERM, and returns how it ended: by that signal within five seconds,
// or -1 if it went on waiting.
int StatusOfSigtermWhileStuckOnAPipe(int into, const std::vector<std::string>& arguments) {
  int lines[2];
  if (pipe(lines) != 0) return -2;
  const pid_t pid = fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    close(lines[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(lines[1], into);
    std::vector<char*> argv{const_cast<char*>(KORVANTIS_CONVERT_BIN)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KORVANTIS_CONVERT_BIN, argv.data());
    _exit(127);
  }
  close(lines[1]);
  int queued = 0;
  for (int wait = 0; wait < 30000 && queued < 60000; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ioctl(lines[0], FIONREAD, &queued);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(pid, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int wait = 0; wait < 5000 && ended == 0; ++wait) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  close(lines[0]);  // a converter that ignored the signal now ends too, so the test goes on
  if (ended == 0) {
    waitpid(pid, &status, 0);
    return -1;
  }
  return status;
}

// Every icon done, the converter waits to hand its --verbose lines to a pipe nobody reads yet:
// SIGTERM must still end it, and what it wrote stays whole.
TEST(Command, SigtermEndsARunThatWaitsOnAFullPipe) {
  harness::TempDir work;
  const fs::path in = work.path() / "in";
  fs::create_directories(in);
  CopySample("SUN.ICO", in / "ICON0.ICO");
  constexpr int Icons = 1500;  // twice the --verbose lines a pipe holds
  for (int i = 1; i < Icons; ++i) {
    fs::create_hard_link(in / "ICON0.ICO", in / ("ICON" + std::to_string(i) + ".ICO"));
  }
  const fs::path out = work.path() / "out";
  const int status =
      StatusOfSigtermWhileStuckOnAPipe(1, {"-v", "--format", "bmp", "--out", out, in});
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(harness::DirectoryNames(out).size(), std::size_t{Icons});
  for (const std::string& name : harness::DirectoryNames(out)) {
    ASSERT_FALSE(name.starts_with(".")) << "left behind: " << name;
    EXPECT_EQ(fs::file_size(out / name), 2166u) << name;
  }
}

// Still looking at the inputs, its notes about hidden files stuck on a full pipe: SIGTERM ends
// it there too, before anything is written.
TEST(Command, SigtermEndsARunStuckBeforeTheFirstIcon) {
  harness::TempDir work;
  const fs::path in = work.path() / "in";
  CopySample("SUN.ICO", in / "sun.ico");
  for (int i = 0; i < 2000; ++i) {
    fs::create_hard_link(in / "sun.ico", in / (".hidden" + std::to_string(i) + ".ico"));
  }
  const fs::path out = work.path() / "out";
  const int status = StatusOfSigtermWhileStuckOnAPipe(2, {"--out", out, in});
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists(out / "x_SUN.bmp"));
}

#else
// Windows has no POSIX signals, fork or processor time of child processes: these are skipped
// there (windows.convert_samples stops the .exe with Ctrl-C).
constexpr const char* PosixProcesses = "POSIX signals and processes";
TEST(Command, AHugeSparseFileCostsNoMoreThanASmallOne) {
  KORVANTIS_LINUX_ONLY(PosixProcesses);
}
TEST(Command, CtrlCStopsCleanlyWith130) {
  KORVANTIS_LINUX_ONLY(PosixProcesses);
}
TEST(Command, SigtermStopsCleanlyWith143) {
  KORVANTIS_LINUX_ONLY(PosixProcesses);
}
TEST(Command, ASecondSignalDoesNotChangeTheFirstOnesStatus) {
  KORVANTIS_LINUX_ONLY(PosixProcesses);
}
TEST(Command, SigtermEndsARunThatWaitsOnAFullPipe) {
  KORVANTIS_LINUX_ONLY(PosixProcesses);
}
TEST(Command, SigtermEndsARunStuckBeforeTheFirstIcon) {
  KORVANTIS_LINUX_ONLY(PosixProcesses);
}
#endif  // _WIN32

}  // namespace

namespace {

TEST(Progress, TheLineAndTheSummarySayHowFarAndHowFast) {
  std::ostringstream out;
  ProgressLine shown(out, true, 1000);
  shown.Show(412);
  EXPECT_TRUE(out.str().starts_with("\r\033[K412/1000 icons, 41 %, ")) << out.str();
  EXPECT_TRUE(out.str().ends_with(" icons/s")) << out.str();
  shown.Clear();
  EXPECT_TRUE(out.str().ends_with("\r\033[K"));

  std::ostringstream quiet;
  ProgressLine hidden(quiet, false, 1000);
  hidden.Show(412);
  hidden.Clear();
  EXPECT_EQ(quiet.str(), "");

  EXPECT_EQ(SummaryLine(1000, 10, 1990, 0.053),
            "1000 icons: 10 written, 1990 unchanged, in 0.05 s");
  EXPECT_EQ(SummaryLine(1, 1, 0, 0.004), "1 icon: 1 written, 0 unchanged, in 0.00 s");
}

// Run under script(1), the converter sees a terminal: the line is redrawn at most ten times a
// second, and taken away before the summary.
TEST(Progress, OnATerminalTheLineIsRedrawnAtMostTenTimesASecond) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  if (command::RunShell("command -v script >/dev/null").status != 0) GTEST_SKIP() << "no script";
  harness::TempDir work;
  const fs::path in = work.path() / "in";
  CopySample("SUN.ICO", in / "ICON0.ICO");
  for (int i = 1; i < 1500; ++i) {
    fs::create_hard_link(in / "ICON0.ICO", in / ("ICON" + std::to_string(i) + ".ICO"));
  }
  const auto start = std::chrono::steady_clock::now();
  const auto result =
      command::RunShell("script -qec '\"$KC\" --jobs 1 --format bmp --out out in' /dev/null 2>&1");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result.status, 0) << result.output;
  std::size_t redraws = 0;
  for (std::size_t at = result.output.find("icons/s"); at != std::string::npos;
       at = result.output.find("icons/s", at + 1)) {
    ++redraws;
  }
  EXPECT_LE(static_cast<double>(redraws), 10 * seconds + 1) << seconds << " s";
  // An optimised build may be done before the first redraw is due; a run that lasts shows one.
  if (seconds >= 0.5) {
    EXPECT_NE(result.output.find("/1500 icons, "), std::string::npos) << result.output;
  }
  EXPECT_NE(result.output.find("\r\033[K1500 icons: 1500 written, 0 unchanged, in "),
            std::string::npos)
      << result.output;
}

}  // namespace
