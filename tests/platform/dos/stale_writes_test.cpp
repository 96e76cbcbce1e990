// SPDX-License-Identifier: MIT
// What writes cut short left behind: only this program's own hidden files, of a process that
// is gone and quiet for long enough, are removed; everything else stays as it is.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/dos/dos.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// A copy of this test program, held suspended before it runs a line: a live process until it is
// ended.
class ChildProcess {
 public:
  ChildProcess() {
    // The buffer starts at 32768 characters, and the resize cuts it to the length
    // GetModuleFileNameW returns, so no trailing nulls get into the command line built from it.
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    // The quotes keep a path with spaces in one argument. CreateProcessW may write into the
    // command line, so it is given a mutable string of its own.
    std::wstring command = L"\"" + self + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, FALSE,
                              CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                              &process_) != 0;
  }
  ~ChildProcess() { End(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Gives 0 when the start failed and also after End, so the number has to be read while the child
  // is still held.
  long Pid() const { return started_ ? static_cast<long>(process_.dwProcessId) : 0; }
  // Does nothing the second time, so the destructor may follow an explicit call. TerminateProcess
  // only begins the ending; without the wait the process could still count as alive when the
  // caller goes on.
  void End() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    started_ = false;
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// The id is taken before End, which would turn it into 0. A child that never started also yields
// 0, and the first test asserts against that.
long GonePid() {
  ChildProcess child;
  const long pid = child.Pid();
  child.End();
  return pid;
}

long OwnPid() {
  return static_cast<long>(GetCurrentProcessId());
}

// Moves the last access and last write times to the given number of seconds before now. Backup
// semantics let the call open a folder as well, and the reparse point flag opens a link itself
// instead of its target.
void Age(const fs::path& path, std::time_t seconds) {
  const HANDLE file = CreateFileW(
      path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
  // File times count in units of 100 nanoseconds, ten million to the second: an age of 3600 takes
  // off 36,000,000,000.
  ticks.QuadPart -= static_cast<unsigned long long>(seconds) * 10'000'000;
  const FILETIME when{ticks.LowPart, ticks.HighPart};
  EXPECT_TRUE(SetFileTime(file, nullptr, &when, &when)) << path;
  CloseHandle(file);
}
#else
// A process id that no process has: a child that has ended and been reaped.
long GonePid() {
  const pid_t child = fork();
  // _exit leaves without running the exit handlers or flushing the output buffers copied from the
  // test process.
  if (child == 0) _exit(0);
  int status = 0;
  // Until it is waited for, an ended child remains as a zombie and its id still belongs to a
  // process.
  waitpid(child, &status, 0);
  return child;
}

long OwnPid() {
  return static_cast<long>(getpid());
}

// Sets both access and modification time. AT_SYMLINK_NOFOLLOW ages a link itself and leaves its
// target's times alone.
void Age(const fs::path& path, std::time_t seconds) {
  const timespec when[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0) << path;
}
#endif

enum class Kind { File, Link, Folder };

// One entry to put in the folder: its name, what it is, how many seconds ago it changed, and
// whether the cleanup is expected to take it.
struct LeftoverCase {
  const char* what;
  std::string name;
  Kind kind;
  std::time_t age;
  bool removed;
};

class StaleWritesTest : public harness::FileTest {};

TEST_F(StaleWritesTest, OnlyOurOwnQuietLeftoversOfGoneProcessesGo) {
  const std::string gone = std::to_string(GonePid());
  ASSERT_NE(gone, "0");
  const std::string alive = std::to_string(OwnPid());
#ifdef _WIN32
  ChildProcess other;  // lives while the cleanup looks
  const std::string init = std::to_string(other.Pid());
#else
  // Process 1 runs as long as the system does, so it serves as a live process other than this one.
  const std::string init = "1";
#endif
  constexpr std::time_t Old = 3600;
  // With 4242 as the gone process, the first name is .x_FLOWER.bmp.4242-0-0.tmp. The rows that
  // stay depart from that form, or from its age, kind or process, so a loosened check shows up
  // under its own label.
  const std::vector<LeftoverCase> cases = {
      {"a bitmap of a gone run", ".x_FLOWER.bmp." + gone + "-0-0.tmp", Kind::File, Old, true},
      {"an image block", ".x_A.64P." + gone + "-12-3.tmp", Kind::File, Old, true},
      {"a long name", ".x_My Favourite Icon.bmp." + gone + "-1-0.tmp", Kind::File, Old, true},
      {"written by this process", ".x_B.bmp." + alive + "-0-0.tmp", Kind::File, Old, false},
      {"written by a live process", ".x_C.bmp." + init + "-0-0.tmp", Kind::File, Old, false},
      {"changed nine minutes ago", ".x_D.bmp." + gone + "-0-0.tmp", Kind::File, 540, false},
      {"changed just now", ".x_E.bmp." + gone + "-0-0.tmp", Kind::File, 0, false},
      {"a link named so", ".x_F.bmp." + gone + "-0-0.tmp", Kind::Link, Old, false},
      {"a folder named so", ".x_G.bmp." + gone + "-0-0.tmp", Kind::Folder, Old, false},
      {"not a saved file", ".notes.txt." + gone + "-0-0.tmp", Kind::File, Old, false},
      {"a lower-case 64p", ".x_H.64p." + gone + "-0-0.tmp", Kind::File, Old, false},
      {"two numbers only", ".x_I.bmp." + gone + "-0.tmp", Kind::File, Old, false},
      {"a letter in a number", ".x_J.bmp." + gone + "-0x-0.tmp", Kind::File, Old, false},
      {"a process number no system gives", ".x_N.bmp.9999999999-0-0.tmp", Kind::File, Old, false},
      {"not hidden", "x_K.bmp." + gone + "-0-0.tmp", Kind::File, Old, false},
      {"the converter's", ".x_L.bmp.part-" + gone + "-0", Kind::File, Old, false},
      {"a finished bitmap", "x_M.bmp", Kind::File, Old, false},
  };
  harness::WriteFile("target.bmp", "the link's target");
  Age("target.bmp", Old);
  for (const LeftoverCase& c : cases) {
    // Linux only: a symbolic link needs a privilege on Windows.
    if (c.kind == Kind::Link && !harness::LinuxOnlyCases) continue;
    if (c.kind == Kind::File) harness::WriteFile(c.name, "half");
    if (c.kind == Kind::Link) fs::create_symlink("target.bmp", c.name);
    if (c.kind == Kind::Folder) fs::create_directory(c.name);
    // Ageing comes last, because creating or writing the entry sets its time to now.
    Age(c.name, c.age);
  }
  dos::RemoveStaleWrites(".");
  for (const LeftoverCase& c : cases) {
    if (c.kind == Kind::Link && !harness::LinuxOnlyCases) continue;
    // symlink_status looks at the entry itself, so a link counts as present whatever has become of
    // its target.
    EXPECT_EQ(fs::exists(fs::symlink_status(c.name)), !c.removed) << c.what;
  }
  EXPECT_EQ(harness::ReadFile("target.bmp"), "the link's target");
}

// What a write leaves when its process is killed before the file is complete is found, under
// the very name the writer gave it.
TEST_F(StaleWritesTest, AWriteCutShortByTheEndOfItsProcessIsRemoved) {
  KORVANTIS_LINUX_ONLY("fork, to end a writer in the middle of its write");
#ifndef _WIN32
  harness::WriteFile("x_CRASH.bmp", "the old picture");
  const pid_t child = fork();
  if (child == 0) {
    ByteFile file;
    file.Assign("x_CRASH.bmp");
    file.Rewrite(1);
    file.BlockWrite("BM", 2);
    // The file is never closed, so the write stays unfinished. The exit status tells the parent
    // whether Rewrite and BlockWrite succeeded.
    _exit(IOResult() == 0 ? 0 : 1);  // no destructor runs: as at SIGKILL
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::vector<std::string> left = harness::DirectoryNames();
  // The old picture and the unfinished file; the lines below rely on the hidden name being listed
  // first.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind(".x_CRASH.bmp." + std::to_string(child) + "-", 0), 0u) << left[0];
  // Fresh from the child, the file would be kept as changed just now, like the recent cases in the
  // table above.
  Age(left[0], 3600);
  dos::RemoveStaleWrites(".");
  EXPECT_EQ(harness::DirectoryNames(), std::vector<std::string>{"x_CRASH.bmp"});
  EXPECT_EQ(harness::ReadFile("x_CRASH.bmp"), "the old picture");
#endif
}

// A file of another user is not ours to remove, whatever its name says.
TEST_F(StaleWritesTest, AnotherUsersLeftoverStays) {
  KORVANTIS_LINUX_ONLY("root, to give a file away with chown");
#ifndef _WIN32
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  const std::string name = ".x_FLOWER.bmp." + std::to_string(GonePid()) + "-0-0.tmp";
  harness::WriteFile(name, "theirs");
  ASSERT_EQ(chown(name.c_str(), 65534, 65534), 0);
  // The name, the gone process and the age all qualify for removal, which leaves the owner as the
  // only reason to keep the file.
  Age(name, 3600);
  dos::RemoveStaleWrites(".");
  EXPECT_EQ(harness::ReadFile(name), "theirs");
#endif
}

// At start the program clears its start folder, and only that one.
TEST_F(StaleWritesTest, TheProgramClearsItsStartFolderWhenItStarts) {
  const std::string name = ".x_FLOWER.bmp." + std::to_string(GonePid()) + "-0-0.tmp";
  harness::WriteFile(name, "half");
  // The same name and age one folder down, so only its place can save it.
  harness::WriteFile("ELSE/" + name, "half");
  Age(name, 3600);
  Age("ELSE/" + name, 3600);
  HeadlessHost host;
  host.Hold(harness::At(200, 200), 100);
  // The cleanup is not called directly here; it has to happen within the program's own run.
  EXPECT_EQ(harness::RunWholeProgram(host).exitCode, HeadlessHost::ScriptEnded);
  EXPECT_EQ(harness::DirectoryNames(), std::vector<std::string>{"ELSE"});
  EXPECT_EQ(harness::DirectoryNames("ELSE"), std::vector<std::string>{name});
}

}  // namespace
