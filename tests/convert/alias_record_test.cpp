// SPDX-License-Identifier: MIT
// An alias output (x_MYFAVO~1.bmp) can be given to another icon in a later run, when a similar
// long name joins the folder: the converter keeps a record of which input each alias output was
// written for and warns when it replaces one written for another.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "convert/alias_record.h"
#include "convert/command.h"
#include "convert/output_folder.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

// Checks the record of alias outputs, .korvantis-aliases in the output folder, at three levels.
// Some tests run the converter command on sample icons in a temporary folder and look at its
// messages and files. One uses two OutputFolder objects to stand for two runs at once, and the
// last ones feed text straight to AliasRecord. The parameterised tests take their cases from the
// tables of Hostile and Decoded values below them.
const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The runs share one output folder and build on each other: each leaves the files and the record
// that the next one is judged against, so their order cannot be changed.
TEST(AliasRecord, ReplacingAnAliasOutputOfAnotherIconIsAWarning) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  fs::create_directories(work.path() / "in");
  // The long name is what calls for an alias: its outputs become x_MYFAVO~1.bmp and
  // x_MYFAVO~1.64P.
  fs::copy_file(SamplesDir / "SUN.ICO", work.path() / "in" / "My Favourite Icon.ico");
  const auto first = command::Run("--out out in");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_FALSE(Contains(first.output, "warning")) << first.output;
  // Kept to recognise the sun picture later, when it has moved to another alias.
  const std::string sun = harness::ReadFile(work.path() / "out" / "x_MYFAVO~1.bmp");

  // A similar name that sorts first takes the alias over.
  fs::copy_file(SamplesDir / "MOON.ICO", work.path() / "in" / "My Favourite Apple.ico");
  const auto second = command::Run("--out out in");
  EXPECT_EQ(second.status, 0) << second.output;
  // Both formats change hands, so each output needs a warning of its own.
  for (const char* file : {"x_MYFAVO~1.bmp", "x_MYFAVO~1.64P"}) {
    EXPECT_TRUE(Contains(second.output, std::string("korvantis-convert: warning: in/My Favourite "
                                                    "Apple.ico: replaces ") +
                                            file +
                                            ", written for My Favourite Icon.ico by an earlier "
                                            "run\n"))
        << second.output;
  }
  // The first icon moves on to ~2, where no earlier output stood, so it has nothing to warn about.
  EXPECT_FALSE(Contains(second.output, "Icon.ico: replaces")) << second.output;
  // The bytes prove the exchange itself: ~1 no longer holds the sun, and ~2 holds exactly what ~1
  // held before.
  EXPECT_NE(harness::ReadFile(work.path() / "out" / "x_MYFAVO~1.bmp"), sun);
  EXPECT_EQ(harness::ReadFile(work.path() / "out" / "x_MYFAVO~2.bmp"), sun);

  // The same inputs again: nothing changed hands.
  const auto third = command::Run("--out out in");
  EXPECT_EQ(third.status, 0) << third.output;
  EXPECT_FALSE(Contains(third.output, "warning")) << third.output;

  // An icon whose own name is MYFAVO~1.ICO writes the same files: named for another input too.
  fs::create_directories(work.path() / "plain");
  fs::copy_file(SamplesDir / "STAR.ICO", work.path() / "plain" / "MYFAVO~1.ICO");
  // With bitmaps alone asked for, x_MYFAVO~1.bmp is the one output in dispute.
  const auto plain = command::Run("--format bmp --out out plain");
  EXPECT_EQ(plain.status, 0) << plain.output;
  EXPECT_TRUE(Contains(plain.output,
                       "korvantis-convert: warning: plain/MYFAVO~1.ICO: replaces "
                       "x_MYFAVO~1.bmp, written for My Favourite Apple.ico by an "
                       "earlier run\n"))
      << plain.output;
  // Its picture is no alias's any more; --quiet keeps the warnings to itself.
  const auto again = command::Run("--quiet --out out in");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.output, "");
}

// The record repeats the input's name, so it must not be readable by more people than the input
// is.
TEST(AliasRecord, AnInputNobodyElseMayReadKeepsItsNameToo) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  fs::create_directories(work.path() / "in");
  fs::copy_file(SamplesDir / "SUN.ICO", work.path() / "in" / "Private Icon.ico");
  fs::permissions(work.path() / "in" / "Private Icon.ico",
                  fs::perms::owner_read | fs::perms::owner_write);
  // The umask is fixed so that the result does not depend on the tester's own: a file created with
  // 0666 would come out as 0644 here, which differs from the 0600 expected.
  const auto result = command::RunShell("umask 022 && \"$KC\" --out out in 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  const fs::perms record = fs::status(work.path() / "out" / ".korvantis-aliases").permissions();
  // The mask keeps the nine read, write and execute bits and drops any special ones.
  EXPECT_EQ(static_cast<unsigned>(record) & 0777, 0600u);
}

// Two runs into one folder at once: each puts its own entries into the record as the other left
// it, and entries of outputs that are gone are dropped.
TEST(AliasRecord, TwoRunsKeepBothTheirEntries) {
  harness::TempDir work;
  const std::vector<std::uint8_t> bytes(10, 1);
  // The output must exist while its entry is saved; otherwise the entry would be dropped at once
  // and the later removal would test nothing.
  harness::WriteFile(work.path() / "x_GONE~1.bmp", "soon gone");
  {
    const OutputFolder earlier(work.path());
    earlier.Remember("x_GONE~1.bmp", "Gone Icon.ico", 0666);
    ASSERT_EQ(earlier.SaveRecord(), "");
  }
  fs::remove(work.path() / "x_GONE~1.bmp");
  // Both objects are opened before either saves, so neither has seen the other's entry. If
  // SaveRecord simply wrote out what its object knew, the second save would lose "One Icon.ico".
  const OutputFolder one(work.path());
  const OutputFolder other(work.path());
  ASSERT_EQ(one.Write("x_ONE~1.bmp", bytes), "");
  one.Remember("x_ONE~1.bmp", "One Icon.ico", 0666);
  ASSERT_EQ(other.Write("x_OTHER~1.bmp", bytes), "");
  other.Remember("x_OTHER~1.bmp", "Other Icon.ico", 0666);
  EXPECT_EQ(one.SaveRecord(), "");
  EXPECT_EQ(other.SaveRecord(), "");
  // Compares the whole map, so the entry for x_GONE~1.bmp must have disappeared as well.
  EXPECT_EQ(AliasRecord::Decode(harness::ReadFile(work.path() / ".korvantis-aliases")),
            (std::map<std::string, std::string>{{"x_ONE~1.bmp", "One Icon.ico"},
                                                {"x_OTHER~1.bmp", "Other Icon.ico"}}));
  // New objects read the record back from the folder, rather than from what one and other
  // remember. An output without an entry gives an empty name.
  EXPECT_EQ(OutputFolder(work.path()).WrittenFor("x_ONE~1.bmp"), "One Icon.ico");
  EXPECT_EQ(OutputFolder(work.path()).WrittenFor("x_GONE~1.bmp"), "");
}

// One thing put in the record's place before a run. plant receives the output folder and is a
// plain function pointer, so its lambdas cannot capture anything. name also ends up in the test's
// name, which allows letters and digits but no spaces.
struct Hostile {
  const char* name;
  void (*plant)(const fs::path& out);
  const char* said;  // what the run says of the record, if anything
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its raw
// bytes.
void PrintTo(const Hostile& c, std::ostream* out) {
  *out << c.name;
}

class HostileRecordTest : public ::testing::TestWithParam<Hostile> {};

// Whatever takes the record's place, the icons are converted, nothing elsewhere is written,
// and the run ends as it should.
TEST_P(HostileRecordTest, TheIconsAreConvertedAndNothingElseIsTouched) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  fs::create_directories(work.path() / "in");
  fs::copy_file(SamplesDir / "SUN.ICO", work.path() / "in" / "My Favourite Icon.ico");
  fs::create_directories(work.path() / "out");
  // A bystander outside the output folder; the link case points at it, so a write that followed
  // the link would change it.
  harness::WriteFile(work.path() / "elsewhere", "keep me");
  GetParam().plant(work.path() / "out");
  const auto result = command::Run("--out out in");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Contains(result.output, GetParam().said)) << result.output;
  // The size of a complete 64 x 64 bitmap in 16 colours: 54 bytes of headers, 64 of palette and 64
  // * 64 / 2 = 2048 of pixels make 2166. In the garbage case it also shows that the 3 bytes of
  // "old" were replaced.
  EXPECT_EQ(fs::file_size(work.path() / "out" / "x_MYFAVO~1.bmp"), 2166u);
  EXPECT_EQ(harness::ReadFile(work.path() / "elsewhere"), "keep me");
  // Temporary files must be gone too, even when the record could not be put in place.
  for (const std::string& name : harness::DirectoryNames(work.path() / "out")) {
    EXPECT_FALSE(Contains(name, ".part")) << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    AliasRecord, HostileRecordTest,
    ::testing::Values(
        Hostile{"AFolder",
                [](const fs::path& out) {
                  // The inner folder keeps the planted one from being empty, so it cannot simply
                  // be removed or replaced by a rename.
                  fs::create_directories(out / ".korvantis-aliases" / "inside");
                },
                "korvantis-convert: warning: cannot keep the record of alias names in out: a "
                "folder has its name\n"},
        Hostile{"ALinkToAFile",
                [](const fs::path& out) {
                  // A link's target is resolved from the folder holding the link, so this leads
                  // from out to the file beside it.
                  fs::create_symlink("../elsewhere", out / ".korvantis-aliases");
                },
                "1 icon: 2 written, 0 unchanged, in "},
        Hostile{"Garbage",
                [](const fs::path& out) {
                  // A very long run of tabs, an escape without its digits and a byte that is not
                  // valid UTF-8: reading must get past all of it without failing the run.
                  harness::WriteFile(out / ".korvantis-aliases",
                                     std::string(100000, '\t') + "x_MYFAVO~1.bmp\t\\x\n\xff\n");
                  harness::WriteFile(out / "x_MYFAVO~1.bmp", "old");
                },
                "1 icon: 2 written, 0 unchanged, in "}),
    [](const auto& info) { return std::string(info.param.name); });

// A record's text and the exact entries it should yield; an empty map means that the text has no
// acceptable line.
struct Decoded {
  const char* name;
  std::string text;
  std::map<std::string, std::string> entries;
};

void PrintTo(const Decoded& c, std::ostream* out) {
  *out << c.name;
}

class RecordLinesTest : public ::testing::TestWithParam<Decoded> {};

// A bad line is expected to be skipped without an error, and good lines beside it still count.
TEST_P(RecordLinesTest, OnlyWellFormedEntriesAreTaken) {
  EXPECT_EQ(AliasRecord::Decode(GetParam().text), GetParam().entries);
}

// A line is the output name, a tab, the input name and a newline. Output names must start with x_
// and may not lead to another folder. An escape is \x with two hex digits, so \x09 gives a tab,
// while \q1 and \x4 spoil their line. The last case ends without a newline: its second entry may
// be half written and is dropped, the first is kept.
INSTANTIATE_TEST_SUITE_P(
    AliasRecord, RecordLinesTest,
    ::testing::Values(
        Decoded{"OneEntry",
                "x_MYFAVO~1.bmp\tMy Favourite Icon.ico\n",
                {{"x_MYFAVO~1.bmp", "My Favourite Icon.ico"}}},
        Decoded{"EscapedBytes",
                "# heading\nx_AB~1.64P\ta\\x09b\\x0ac\\x5cd\n",
                {{"x_AB~1.64P", "a\tb\nc\\d"}}},
        Decoded{"APathForAnOutput", "x_../../etc/passwd\tname\n", {}},
        Decoded{"NotAnOutputName", "passwd\tname\n", {}},
        Decoded{"ABadEscape", "x_AB~1.bmp\tname\\q1\n", {}},
        Decoded{"AnEscapeCutShort", "x_AB~1.bmp\tname\\x4\n", {}},
        Decoded{"NoInputName", "x_AB~1.bmp\t\n", {}},
        Decoded{"ALineCutShort", "x_AB~1.bmp\tname\nx_CD~1.bmp\tother", {{"x_AB~1.bmp", "name"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The names hold what could break the format: the separators themselves, a backslash followed by
// x41 that must not come back as "A", bytes that are not UTF-8, and a leading # that could pass
// for a heading.
TEST(AliasRecord, NamesOfEveryKindComeBackAsTheyWent) {
  const std::map<std::string, std::string> entries{
      {"x_A~1.bmp", "tab\there.ico"},        {"x_B~1.bmp", "line\nend.ico"},
      {"x_C~1.bmp", "back\\slash\\x41.ico"}, {"x_D~1.bmp", "caf\xc3\xa9 \x7f\xff.ico"},
      {"x_E~1.bmp", "# not a heading.ico"},
  };
  const std::string text = AliasRecord::Encode(entries);
  EXPECT_EQ(AliasRecord::Decode(text), entries) << text;
  // One line per entry after the heading, whatever the names hold.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

}  // namespace
