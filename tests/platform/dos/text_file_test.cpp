// SPDX-License-Identifier: MIT
// The icon reader's file: bytes exactly as stored, then 26 for ever; a failed open surfaces at
// the first test after a read.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "harness/harness.h"
#include "platform/dos/dos.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

class TextFileTest : public harness::FileTest {};

TEST_F(TextFileTest, BytesComeAsTheyAreThenTwentySixForEver) {
  // Line ends and 26 inside the file are ordinary bytes, and the file crosses the buffer.
  std::string bytes = {'A', 13, 10, 26, 0, '\xff', 10, 13, 'Z'};
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 31 + 7) & 0xFF);
  harness::WriteFile("flower.ico", bytes);
  TextFile file;
  file.Assign("FLOWER.ICO");
  file.Reset();
  std::string got;
  for (std::size_t i = 0; i < bytes.size(); ++i) got += static_cast<char>(file.ReadChar());
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(file.ReadChar(), 26);
  EXPECT_EQ(IOResult(), 0);
  // Once reached, the end stays the end, even when the file grows meanwhile.
  harness::WriteFile("flower.ico", bytes + "more");
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(file.ReadChar(), 26) << i;
  file.Close();
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(TextFileTest, AnEmptyFileReadsAsTwentySixWithoutError) {
  harness::WriteFile("EMPTY.ICO", "");
  TextFile file;
  file.Assign("EMPTY.ICO");
  file.Reset();
  for (int i = 0; i < 766; ++i) ASSERT_EQ(file.ReadChar(), 26);
  file.Close();
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(TextFileTest, AFailedOpenSurfacesAtTheTestAfterTheFirstRead) {
  fs::create_directory("OLD.ICO");
  struct OpenCase {
    const char* name;
    int code;
  };
  constexpr OpenCase cases[] = {{"MISSING.ICO", 2}, {"OLD.ICO", 5}};
  for (const OpenCase& c : cases) {
    TextFile file;
    file.Assign(c.name);
    file.Reset();
    EXPECT_EQ(file.ReadChar(), 26);
    file.ReadChar();
    try {
      CheckIO();
      FAIL() << c.name;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, c.code);
      EXPECT_EQ(exit.message, "Runtime error " + std::to_string(c.code) + " at Reset " + c.name);
    }
  }
}

// A pipe or a device is no file: a writer that holds a pipe open and sends nothing would keep
// a read waiting for ever, so it is refused at once, writer or not.
void ExpectRefused(const std::string& name) {
  TextFile file;
  file.Assign(name);
  file.Reset();
  EXPECT_EQ(file.ReadChar(), 26) << name;
  EXPECT_EQ(IOResult(), 5) << name;
}

#ifdef _WIN32
TEST_F(TextFileTest, APipeIsRefusedAtTheOpen) {
  const std::wstring pipe =
      L"\\\\.\\pipe\\korvantis-text-file-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1,
                                         4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  ExpectRefused("\\\\.\\pipe\\korvantis-text-file-" + std::to_string(GetCurrentProcessId()));
  CloseHandle(server);
  ExpectRefused("NUL");
}
#else
TEST_F(TextFileTest, APipeIsRefusedAtTheOpen) {
  ASSERT_EQ(mkfifo("PIPE.ICO", 0600), 0);
  const int writer = open("PIPE.ICO", O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ExpectRefused("PIPE.ICO");
  close(writer);
  ExpectRefused("/dev/null");
}
#endif

TEST_F(TextFileTest, OpensALongNameThroughItsAlias) {
  harness::WriteFile("My Favourite Icon.ico", "\x1f\xf0");
  TextFile file;
  file.Assign("MYFAVO~1.ICO");
  file.Reset();
  EXPECT_EQ(file.ReadChar(), 0x1F);
  EXPECT_EQ(file.ReadChar(), 0xF0);
  EXPECT_EQ(file.ReadChar(), 26);
  file.Close();
  EXPECT_EQ(IOResult(), 0);
  // Closed, it reads nothing.
  file.ReadChar();
  EXPECT_EQ(IOResult(), 104);
}

}  // namespace
