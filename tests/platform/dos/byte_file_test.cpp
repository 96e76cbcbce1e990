// SPDX-License-Identifier: MIT
// Files of bytes: reading through DOS names, and writing that either replaces the target with
// the whole new file or leaves it exactly as it was.
#include <sys/stat.h>  // umask

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "dosview/utf8_path.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/dos/dos.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

using harness::DirectoryNames;

// These tests drive a ByteFile through Assign, Reset or Rewrite, block transfers and Close, then
// compare the run time's result codes and the folder's real contents with what is expected.
// IOResult hands over the pending code and clears it, so a test must read it between steps whose
// failures it wants to tell apart. Files being rewritten are examined before Close, after Close,
// after failed writes and when the object is destroyed unclosed. The last test needs no file: it
// checks how host error numbers become those codes.
void Write(ByteFile& file, const std::string& bytes) {
  // The count is 16 bits wide, so a string must stay within 65535 bytes. It equals the byte count
  // only because the tests open with Rewrite(1), which makes one record one byte.
  file.BlockWrite(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
}

class ByteFileTest : public harness::FileTest {};

TEST_F(ByteFileTest, ReadsAFileThroughItsDosName) {
  std::string bytes;
  // Since 7 is odd, the first 256 values of i give 256 different bytes, including zero, line ends
  // and 26. Any special treatment of text characters would change the result.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
  harness::WriteFile("korvanti long name.99p", bytes);
  ByteFile file;
  file.Assign("KORVAN~1.99P");
  file.Reset(1);
  ASSERT_EQ(IOResult(), 0);
  ASSERT_EQ(file.FileSize(), 300);
  std::string got(300, '\0');
  file.BlockRead(got.data(), 300);
  file.Close();
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(got, bytes);

  // Records of 128 bytes: two whole ones, and a third read runs past the end.
  file.Reset(128);
  // 300 / 128 is 2 with 44 bytes left over; FileSize counts whole records only.
  EXPECT_EQ(file.FileSize(), 2);
  std::vector<char> records(3 * 128);
  file.BlockRead(records.data(), 2);
  EXPECT_EQ(IOResult(), 0);
  // Only the 44 leftover bytes remain, less than one record, so the read gives 100 instead of a
  // short success.
  file.BlockRead(records.data(), 1);
  EXPECT_EQ(IOResult(), 100);
  file.Close();
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(ByteFileTest, ResetFailures) {
  fs::create_directory("folder");
  harness::WriteFile("plain", "x");
  struct ResetCase {
    const char* name;
    int code;
  };
  // A folder is found under either case but refused as a file, while a plain file used as a folder
  // makes the path wrong. The empty name counts as a missing file here, but as a missing path in
  // Rewrite.
  constexpr ResetCase cases[] = {
      {"MISSING.BIN", FileNotFound},  {"folder", AccessDenied}, {"FOLDER", AccessDenied},
      {"plain/inside", PathNotFound}, {"", FileNotFound},
  };
  for (const ResetCase& c : cases) {
    ByteFile file;
    file.Assign(c.name);
    file.Reset(1);
    EXPECT_EQ(IOResult(), c.code) << c.name;
  }
  ByteFile file;
  file.Assign("MISSING.BIN");
  file.Reset(1);
  try {
    // CheckIO turns the pending code into a ProgramExit whose message names the operation and file
    // that failed, not the place of the check.
    CheckIO();
    FAIL() << "CheckIO returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.message, "Runtime error 2 at Reset MISSING.BIN");
  }
  EXPECT_EQ(IOResult(), 0);  // the stop took the result
}

TEST_F(ByteFileTest, APendingResultBlocksEveryFileOperationUntilRead) {
  ByteFile missing;
  missing.Assign("MISSING.BIN");
  // The code is left unread on purpose: while it is pending, the Rewrite, write and Close on the
  // other object must do nothing.
  missing.Reset(1);
  ByteFile out;
  out.Assign("x_A.bmp");
  out.Rewrite(1);
  Write(out, "abc");
  out.Close();
  EXPECT_FALSE(fs::exists("x_A.bmp"));
  EXPECT_EQ(IOResult(), FileNotFound);
  // Zero here shows that the skipped calls queued no errors of their own behind the first one.
  EXPECT_EQ(IOResult(), 0);
  out.Rewrite(1);
  Write(out, "abc");
  out.Close();
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::ReadFile("x_A.bmp"), "abc");
}

std::vector<std::string> Listed() {
  std::vector<std::string> names;
  SearchRec rec;
  // DosError is shared state set by each search call, so it is tested before every push, and an
  // empty search adds no name.
  for (FindFirst("*.*", Directory, rec); DosError == 0; FindNext(rec)) names.push_back(rec.Name);
  return names;
}

TEST_F(ByteFileTest, MidWriteTheOldFileStaysWholeAndTheWriteUnlisted) {
  // The old text is longer, so overwriting it in place would leave its tail behind the new bytes.
  harness::WriteFile("x_FLOWER.bmp", "the old picture, longer than the new");
  ByteFile file;
  file.Assign("x_FLOWER.bmp");
  file.Rewrite(1);
  ASSERT_EQ(IOResult(), 0);
  Write(file, "new");
  EXPECT_EQ(Listed(), (std::vector<std::string>{".", "..", "X_FLOWER.BMP"}));
  EXPECT_EQ(DirectoryNames().size(), 2u);  // beside it, the file being written
  EXPECT_EQ(harness::ReadFile("x_FLOWER.bmp"), "the old picture, longer than the new");
  Write(file, " one");
  file.Close();
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::ReadFile("x_FLOWER.bmp"), "new one");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"x_FLOWER.bmp"}));
}

TEST_F(ByteFileTest, RewriteReplacesTheFileWholeAndShowsNoTemporaryFile) {
  KORVANTIS_LINUX_ONLY("two names that differ only in case, and the umask's permission bits");
  harness::WriteFile("x_FLOWER.bmp", "the old picture, longer than the new");
  harness::WriteFile("X_FLOWER.BMP", "another file");
  // The mask belongs to the whole process, so the old one is kept and put back after Close. Mask
  // 022 makes the expected permissions independent of the user's setting.
  mode_t previousMask = umask(022);
  ByteFile file;
  file.Assign("x_FLOWER.bmp");
  file.Rewrite(1);
  ASSERT_EQ(IOResult(), 0);
  Write(file, "new");
  // Mid-write the listing shows only the old file, and it is still whole.
  SearchRec rec;
  FindFirst("*.*", Directory, rec);
  std::vector<std::string> listed;
  for (; DosError == 0; FindNext(rec)) listed.push_back(rec.Name);
  EXPECT_EQ(listed.size(), 4u);  // ".", "..", X_FLOWER.BMP and its alias
  EXPECT_EQ(harness::ReadFile("x_FLOWER.bmp"), "the old picture, longer than the new");
  Write(file, " one");
  file.Close();
  umask(previousMask);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::ReadFile("x_FLOWER.bmp"), "new one");
  EXPECT_EQ(harness::ReadFile("X_FLOWER.BMP"), "another file");  // the name is taken as given
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"X_FLOWER.BMP", "x_FLOWER.bmp"}));
  // 0666 without the bits of 022 is 0644: the replacement must carry the permissions of an
  // ordinarily created file.
  EXPECT_EQ(fs::status("x_FLOWER.bmp").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(ByteFileTest, WritesGoWhereThePathSays) {
  fs::create_directory("Start Folder");
  const std::string path = Utf8OfPath(dir.path() / "Start Folder" / "x_A.64P");
  ByteFile file;
  file.Assign(path);
  file.Rewrite(1);
  Write(file, "block");
  file.Close();
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::ReadFile(path), "block");
  EXPECT_EQ(DirectoryNames("Start Folder"), (std::vector<std::string>{"x_A.64P"}));
}

TEST_F(ByteFileTest, RewriteFailuresCreateNothing) {
  fs::create_directory("taken");
  harness::WriteFile("plain", "x");
  struct RewriteCase {
    const char* name;
    int code;
  };
  // The cases are a missing parent, a parent that is a file, a target that is a folder, and no
  // name at all.
  constexpr RewriteCase cases[] = {
      {"no such folder/x_A.bmp", PathNotFound},
      {"plain/x_A.bmp", PathNotFound},
      {"taken", AccessDenied},
      {"", PathNotFound},
  };
  for (const RewriteCase& c : cases) {
    ByteFile file;
    file.Assign(c.name);
    file.Rewrite(1);
    EXPECT_EQ(IOResult(), c.code) << c.name;
    // The Rewrite code was just taken, so these calls really run, and must fail because no file is
    // open.
    Write(file, "abc");
    file.Close();
    EXPECT_NE(IOResult(), 0) << "nothing open to write: " << c.name;
  }
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"plain", "taken"}));
  EXPECT_TRUE(fs::is_empty("taken"));
}

TEST_F(ByteFileTest, AFullDiskStopsTheProgramAndKeepsTheOldFile) {
  KORVANTIS_LINUX_ONLY("a file size limit (setrlimit) stands in for the full disk");
  harness::WriteFile("x_A.bmp", "old");
  try {
    // The file lives inside the try block, so the exception destroys it before the folder is
    // checked below.
    ByteFile file;
    file.Assign("x_A.bmp");
    file.Rewrite(1);
    CheckIO();
    harness::FileSizeLimit limit(100);
    // 118 bytes exceed the limit of 100 but are few enough to stay gathered in memory, so the
    // first CheckIO passes and the message names Close.
    std::string header(118, 'H');
    Write(file, header);
    CheckIO();
    // The bytes are gathered and written in blocks, so the full disk may only show at Close.
    file.Close();
    CheckIO();
    FAIL() << "the write past the limit succeeded";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, DiskWriteError);
    EXPECT_EQ(exit.message, "Runtime error 101 at Close x_A.bmp");
  }
  EXPECT_EQ(harness::ReadFile("x_A.bmp"), "old");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"x_A.bmp"}));
}

TEST_F(ByteFileTest, AFailedWriteIsNeverCommittedEvenWhenItsResultWasTaken) {
  KORVANTIS_LINUX_ONLY("a file size limit (setrlimit) stands in for the full disk");
  harness::WriteFile("x_A.bmp", "old");
  ByteFile file;
  file.Assign("x_A.bmp");
  file.Rewrite(1);
  {
    harness::FileSizeLimit limit(10);
    Write(file, std::string(9000, 'x'));  // more than one block, so the write reaches the disk
  }
  EXPECT_EQ(IOResult(), DiskWriteError);
  // The limit is gone and the result was taken, so only the file's own memory of the failure can
  // stop Close from committing a file with a gap.
  Write(file, "more");
  file.Close();
  EXPECT_EQ(IOResult(), DiskWriteError);
  EXPECT_EQ(harness::ReadFile("x_A.bmp"), "old");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"x_A.bmp"}));
}

TEST_F(ByteFileTest, AnAbandonedWriteLeavesTheOldFileAndNoTrace) {
  harness::WriteFile("x_A.bmp", "old");
  {
    ByteFile file;
    file.Assign("x_A.bmp");
    file.Rewrite(1);
    // The block ends without Close, so destruction alone must discard the half-written bytes.
    Write(file, "half a pic");
  }
  try {
    ByteFile file;
    file.Assign("x_B.bmp");
    file.Rewrite(1);
    Write(file, "half");
    // RunError throws ProgramExit, and unwinding destroys the open file. x_B.bmp never existed
    // before, so it must not appear afterwards.
    RunError(203, "GetMem");  // the program ending in the middle of a write
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(harness::ReadFile("x_A.bmp"), "old");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"x_A.bmp"}));
}

TEST_F(ByteFileTest, ARewriteAgainReplacesTheFirst) {
  // The second text is shorter, 6 bytes after 13, so leftovers of the first would show.
  for (const char* content : {"first version", "second"}) {
    ByteFile file;
    file.Assign("x_A.64P");
    file.Rewrite(1);
    Write(file, content);
    // Asked before Close, the size already counts everything written so far.
    EXPECT_EQ(file.FileSize(), static_cast<std::int32_t>(std::string(content).size()));
    file.Close();
    ASSERT_EQ(IOResult(), 0);
    EXPECT_EQ(harness::ReadFile("x_A.64P"), content);
  }
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"x_A.64P"}));
}

TEST_F(ByteFileTest, OperationsOnAFileNotOpen) {
  ByteFile file;
  file.Assign("x_A.bmp");
  char byte = 0;
  file.BlockRead(&byte, 1);
  EXPECT_EQ(IOResult(), 103);
  file.Close();
  EXPECT_EQ(IOResult(), 103);
  // FileSize has no error value to return: it gives 0, and only IOResult tells this from an empty
  // file.
  EXPECT_EQ(file.FileSize(), 0);
  EXPECT_EQ(IOResult(), 103);
}

TEST(IoErrors, HostErrorsAsTheRunTimeNumbersThem) {
  struct HostErrorCase {
    int err;
    int reading;
    int writing;
  };
#ifdef _WIN32
  // Windows' own numbers: file and path not found, too many open files, access denied,
  // invalid handle, a write-protected disk, sharing and lock violations, a full disk, a full
  // disk through a handle, an invalid name, a folder name that is no folder, a lost quota, a
  // read fault and a device not ready.
  constexpr HostErrorCase cases[] = {
      {2, 2, 2},   {3, 3, 3},   {4, 4, 4},        {5, 5, 5},       {6, 6, 6},
      {19, 5, 5},  {32, 5, 5},  {33, 5, 5},       {112, 101, 101}, {39, 101, 101},
      {123, 3, 3}, {267, 3, 3}, {1295, 101, 101}, {30, 100, 101},  {21, 100, 101},
  };
#else
  // Most numbers give one code in both directions. EIO and EINVAL do not say what failed, so the
  // direction decides: 100 for reading, 101 for writing.
  constexpr HostErrorCase cases[] = {
      {ENOENT, 2, 2},    {ENOTDIR, 3, 3}, {EACCES, 5, 5},  {EPERM, 5, 5},
      {EROFS, 5, 5},     {EISDIR, 5, 5},  {EMFILE, 4, 4},  {ENOSPC, 101, 101},
      {EFBIG, 101, 101}, {EBADF, 6, 6},   {EIO, 100, 101}, {EINVAL, 100, 101},
  };
#endif
  for (const HostErrorCase& c : cases) {
    EXPECT_EQ(dos::IoErrorFromHost(c.err), c.reading) << c.err;
    // The second argument marks a write; left out, the error is taken as one from reading.
    EXPECT_EQ(dos::IoErrorFromHost(c.err, true), c.writing) << c.err;
  }
}

}  // namespace
