// SPDX-License-Identifier: MIT
// Names reach the terminal quoted where they hold control characters or bytes that are no
// UTF-8, so a file's name can neither clear the screen nor forge a line of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "convert/command.h"
#include "convert/shown_name.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

// Checks how names are made fit to print, first through the two functions and then through the
// converter's own messages. ShownName leaves a harmless name bare and turns any other into a shell
// word, with plain runs in '...' and escaped bytes in $'...'; ShownText escapes in place and adds
// no quotes. The command tests plant files, folders and arguments with control characters in their
// names, provoke messages about them, and look for the quoted form as well as for any raw control
// byte.
struct Shown {
  const char* name;
  const char* shown;
};

// Goes through ShownText so that a failing case does not send its raw control bytes to the
// terminal of whoever runs the tests.
void PrintTo(const Shown& c, std::ostream* out) {
  *out << ShownText(c.name);
}

class ShownNameTest : public ::testing::TestWithParam<Shown> {};

// Where one byte needs escaping the whole name is quoted: a newline between a and b.ico gives
// three pieces, 'a', $'\n' and 'b.ico', which a shell joins again into the one name.
TEST_P(ShownNameTest, QuotesOnlyWhatATerminalWouldActOn) {
  EXPECT_EQ(ShownName(GetParam().name), GetParam().shown);
}

// An apostrophe alone does not call for quotes, but inside a quoted name it becomes '\''. A name
// that starts with an escape gets an empty '' in front. U+00A0 lies just past the C1 controls and
// stays bare. In the last case the complete euro sign is kept and only the two bytes of the
// unfinished one are escaped.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownNameTest,
    ::testing::Values(
        Shown{"sun.ico", "sun.ico"}, Shown{"", ""},
        Shown{"My Favourite Icon.ico", "My Favourite Icon.ico"}, Shown{"it's.ico", "it's.ico"},
        Shown{"caf\xc3\xa9.ico", "caf\xc3\xa9.ico"},
        Shown{"\xf0\x9f\x98\x80.ico", "\xf0\x9f\x98\x80.ico"},
        Shown{"a\nb.ico", "'a'$'\\n''b.ico'"}, Shown{"\x1b[2J.ico", "''$'\\033''[2J.ico'"},
        Shown{"tab\t\r", "'tab'$'\\t\\r'"}, Shown{"\x7f", "''$'\\177'"},
        Shown{"it's\n", "'it'\\''s'$'\\n'"}, Shown{"bad\xff.ico", "'bad'$'\\377''.ico'"},
        // C1 controls: U+009B is a terminal's one-byte escape.
        Shown{"\xc2\x9b", "''$'\\302\\233'"}, Shown{"\xc2\xa0", "\xc2\xa0"},
        // An overlong slash, a surrogate, past U+10FFFF, cut short.
        Shown{"\xc0\xaf", "''$'\\300\\257'"}, Shown{"\xed\xa0\x80", "''$'\\355\\240\\200'"},
        Shown{"\xf4\x90\x80\x80", "''$'\\364\\220\\200\\200'"},
        Shown{"x\xe2\x82", "'x'$'\\342\\202'"},
        Shown{"\xe2\x82\xac\xe2\x82", "'\xe2\x82\xac'$'\\342\\202'"}));

// Meant for text inside a longer message: a line end becomes the two characters \n, so the message
// stays on one line.
TEST(ShownText, EscapesInPlaceLineEndsIncluded) {
  EXPECT_EQ(ShownText("--format: x\ny not in {bmp,64p,both}"),
            "--format: x\\ny not in {bmp,64p,both}");
  EXPECT_EQ(ShownText("a \x1b[2J b \xff"), "a \\033[2J b \\377");
  EXPECT_EQ(ShownText("caf\xc3\xa9"), "caf\xc3\xa9");
}

// No byte of the output is a control character other than its own line ends.
bool OnlyLineEnds(const std::string& output) {
  return std::none_of(output.begin(), output.end(), [](char c) {
    // Where char is signed, a byte such as 0xC3 would be negative and count as below 0x20. Bytes
    // from 0x80 up have to pass, as the messages hold UTF-8 such as ×.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7f;
  });
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ShownNames, EveryMessageOfTheConverterQuotesThem) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const fs::path samples = fs::path(KORVANTIS_SOURCE_DIR) / "samples";
  fs::create_directories(work.path() / "in");
  // Printed raw, this name would clear the screen, move to its top and show a line claiming
  // success. Its five bytes are no icon, which forces an error message that has to name it.
  harness::WriteFile(work.path() / "in" / "\x1b[2J\x1b[HAll 2 icons converted, no errors.\n.ico",
                     "hello");
  fs::copy_file(samples / "SUN.ICO", work.path() / "in" / "a\nb.ico");
  fs::copy_file(samples / "SUN.ICO", work.path() / "in" / ".\xff.ico");
  // STAR.ICO in two folders gives the same output name, so the error for the second has to quote
  // the path of the first, control character and all.
  fs::create_directories(work.path() / "one\x01");
  fs::copy_file(samples / "STAR.ICO", work.path() / "one\x01" / "STAR.ICO");
  fs::create_directories(work.path() / "two");
  fs::copy_file(samples / "STAR.ICO", work.path() / "two" / "STAR.ICO");

  // The shell's printf makes the control byte, so the command line holds none itself. The -v is
  // needed for the line about a\nb.ico, which converts without an error.
  const auto result = command::RunShell(
      "\"$KC\" -v --format bmp in \"$(printf 'one\\001')/STAR.ICO\" two/STAR.ICO 2>&1");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(OnlyLineEnds(result.output)) << result.output;
  for (const char* line :
       {"korvantis-convert: 'in/'$'\\033''[2J'$'\\033''[HAll 2 icons converted, no errors.'"
        "$'\\n''.ico': 5 bytes: not an icon\n",
        "korvantis-convert: 'in/.'$'\\377''.ico': skipped: a hidden file, which korvantis does "
        "not list\n",
        "korvantis-convert: two/STAR.ICO: would overwrite x_STAR written for 'one'$'\\001''/"
        "STAR.ICO'\n",
        "\n'in/a'$'\\n''b.ico': image 1 of 1"}) {
    EXPECT_TRUE(Contains(result.output, line)) << "missing: " << line << "\nin:\n" << result.output;
  }

  // A wrong option value takes another road, ending with status 2, and is escaped in place without
  // quotes.
  const auto usage = command::RunShell("\"$KC\" --format \"$(printf 'x\\033[2J')\" in 2>&1");
  EXPECT_EQ(usage.status, 2) << usage.output;
  EXPECT_TRUE(OnlyLineEnds(usage.output)) << usage.output;
  EXPECT_TRUE(Contains(usage.output, "--format: x\\033[2J not in")) << usage.output;
}

// A picture read back names its outputs after its own name, which may hold anything.
TEST(ShownNames, OutputsNamedAfterAPictureReadBackAreQuotedToo) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const auto first = command::Run(std::string("--format 64p --out made ") + KORVANTIS_SOURCE_DIR +
                                  "/samples/SUN.ICO");
  ASSERT_EQ(first.status, 0) << first.output;
  fs::create_directories(work.path() / "in");
  fs::copy_file(work.path() / "made" / "x_SUN.64P", work.path() / "in" / "x_\x1b]0;sun.64P");
  // A folder under the output's name makes the write fail, so that the message has to show the
  // name derived from the input: x_, an escape and ]0;sun, now ending in .bmp.
  fs::create_directories(work.path() / "out" / "x_\x1b]0;sun.bmp");
  const auto result = command::RunShell("\"$KC\" --format bmp --out out in/* 2>&1");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(OnlyLineEnds(result.output)) << result.output;
  EXPECT_TRUE(Contains(result.output,
                       "cannot write 'x_'$'\\033'']0;sun.bmp': a folder has its "
                       "name\n"))
      << result.output;
}

// The --out value names a file, so the run stops at one message. Comparing the whole output also
// proves that nothing raw is printed beside it.
TEST(ShownNames, AnOutputFolderIsQuotedToo) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  harness::WriteFile(work.path() / "file\x1b", "x");
  const auto result =
      command::RunShell("\"$KC\" --out \"$(printf 'file\\033')\" " +
                        std::string(KORVANTIS_SOURCE_DIR) + "/samples/SUN.ICO 2>&1");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_EQ(result.output, "korvantis-convert: --out 'file'$'\\033': not a folder\n");
}

}  // namespace
