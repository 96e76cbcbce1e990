// SPDX-License-Identifier: MIT
// The window program's command line, as every launcher reads it: the answers, the refusals, and
// the folder a name starts the program in, with names in UTF-8 (café, 日本) on every system.
#include "launch/launch_arguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dosview/utf8_path.h"
#include "hosts/headless/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// ReadArguments takes the version and the samples folder from its caller, so the tests can look
// for exactly these words in its output.
const ProgramFacts Facts{"9.8.7", "/somewhere/samples"};

Launch Read(const std::vector<std::string>& args) {
  return ReadArguments(args, Facts);
}

TEST(LaunchArguments, HelpAndVersionAreAnsweredWithExitZero) {
  for (const char* help : {"-h", "--help"}) {
    const Launch launch = Read({help});
    EXPECT_EQ(launch.exitCode, 0) << help;
    // rfind from position 0 can match only at the start, so a result of 0 means that the output
    // begins with this line.
    EXPECT_EQ(
        launch.output.rfind("usage: korvantis [FOLDER | FILE.ICO | -h | --help | --version]\n", 0),
        0u)
        << launch.output;
    EXPECT_NE(launch.output.find("\nSample icons: /somewhere/samples\n"), std::string::npos);
    EXPECT_TRUE(launch.error.empty());
  }
  const Launch version = Read({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "korvantis 9.8.7\n");
}

struct Refusal {
  std::vector<std::string> args;
  std::string error;
};

TEST(LaunchArguments, AnythingElseIsOneLineAndExitTwo) {
  // Errors about options and surplus arguments carry the usage line; a name that does not exist
  // gets only the reason. An unknown option is reported ahead of a surplus argument, as '-x
  // somewhere' shows, and an empty argument counts as a name, hence the two colons.
  const std::string usage = "; usage: korvantis [FOLDER | FILE.ICO | -h | --help | --version]";
  const Refusal refusals[] = {
      {{"--start"}, "korvantis: unknown option '--start'" + usage},
      {{"-x", "somewhere"}, "korvantis: unknown option '-x'" + usage},
      {{"-h", "somewhere"}, "korvantis: -h takes no other argument" + usage},
      {{"--version", "--version"}, "korvantis: --version takes no other argument" + usage},
      {{"a", "b"}, "korvantis: one folder or file at most, not also 'b'" + usage},
      {{"no/such/thing"}, "korvantis: no/such/thing: no such file or folder"},
      {{""}, "korvantis: : no such file or folder"},
  };
  for (const Refusal& refusal : refusals) {
    const Launch launch = Read(refusal.args);
    EXPECT_EQ(launch.exitCode, 2) << refusal.error;
    EXPECT_EQ(launch.error, refusal.error);
    EXPECT_TRUE(launch.output.empty()) << refusal.error;
  }
}

class LaunchFolders : public ::testing::Test {
 protected:
  // Each ofstream is a temporary that closes at the end of its statement, so the files are
  // complete when a test begins. Names go through PathFromUtf8 because Windows would read a plain
  // narrow string in its own code page.
  LaunchFolders() {
    fs::create_directories(Folder() / PathFromUtf8("日本"));
    std::ofstream(Folder() / PathFromUtf8("日本") / PathFromUtf8("café.ico")) << "icon";
    std::ofstream(Folder() / PathFromUtf8("-dash.ico")) << "icon";
  }

  const fs::path& Folder() const { return temp_.path(); }
  std::string Name(const std::string& relative) const {
    return Utf8OfPath(Folder()) + "/" + relative;
  }

  TempFolder temp_{"korvantis-launch"};
};

TEST_F(LaunchFolders, AFolderIsWhereTheProgramStarts) {
  const Launch launch = Read({Name("日本")});
  EXPECT_FALSE(launch.exitCode) << launch.error;
  // equivalent compares the folders themselves and not their spelling, so another way of writing
  // the same path passes.
  EXPECT_TRUE(fs::equivalent(launch.startFolder, Folder() / PathFromUtf8("日本")));
  EXPECT_TRUE(launch.iconToOpen.empty());
}

TEST_F(LaunchFolders, AFileStartsTheProgramInItsFolderAndIsHandedOn) {
  const Launch launch = Read({Name("日本/café.ico")});
  EXPECT_FALSE(launch.exitCode) << launch.error;
  EXPECT_TRUE(fs::equivalent(launch.startFolder, Folder() / PathFromUtf8("日本")));
  // The name has to be absolute: once the program has moved to startFolder, a relative one would
  // be looked up from there.
  EXPECT_TRUE(launch.iconToOpen.is_absolute());
  EXPECT_TRUE(fs::equivalent(launch.iconToOpen, Folder() / PathFromUtf8("日本/café.ico")));
  EXPECT_EQ(Utf8OfPath(launch.iconToOpen.filename()), "café.ico");
}

TEST_F(LaunchFolders, AFileInTheCurrentFolderKeepsTheCurrentFolder) {
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process. The bare name is found only while the test
  // folder is current, and the old folder is put back before the checks so that later tests are
  // not affected.
  fs::current_path(Folder());
  const Launch plain = Read({"--", "-dash.ico"});
  const Launch dashed = Read({"-dash.ico"});
  fs::current_path(before);
  EXPECT_FALSE(plain.exitCode) << plain.error;
  // An empty startFolder means stay where you are, which is how EnterStartFolder treats an empty
  // path.
  EXPECT_TRUE(plain.startFolder.empty());
  EXPECT_TRUE(fs::equivalent(plain.iconToOpen, Folder() / "-dash.ico"));
  EXPECT_EQ(dashed.exitCode, 2) << "without --, a dash begins an option";
}

TEST_F(LaunchFolders, EnteringTheStartFolderMakesItCurrentOrSaysWhyNot) {
  const fs::path before = fs::current_path();
  EXPECT_EQ(EnterStartFolder(fs::path()), "");
  EXPECT_EQ(fs::current_path(), before) << "no folder named: the current one stays";
  EXPECT_EQ(EnterStartFolder(Folder() / PathFromUtf8("日本")), "");
  const fs::path entered = fs::current_path();
  fs::current_path(before);
  EXPECT_TRUE(fs::equivalent(entered, Folder() / PathFromUtf8("日本")));

  // A file cannot be entered. Only the start of the message and the name are checked, and the
  // reason after the name is left open.
  const std::string error = EnterStartFolder(Folder() / PathFromUtf8("日本/café.ico"));
  EXPECT_EQ(error.rfind("korvantis: cannot enter ", 0), 0u) << error;
  EXPECT_NE(error.find("café.ico: "), std::string::npos) << error;
  EXPECT_EQ(fs::current_path(), before);
}

TEST(LaunchAnswer, TheAnswerGoesOutAndAFailedOutputIsExitOne) {
  Launch help;
  help.exitCode = 0;
  help.output = "the help\n";
  std::ostringstream out, err;
  EXPECT_EQ(WriteAnswer(help, out, err), 0);
  EXPECT_EQ(out.str(), "the help\n");
  EXPECT_EQ(err.str(), "");

  Launch refused;
  refused.exitCode = 2;
  // The error is stored without a line break and WriteAnswer adds one, while help.output goes out
  // as it stands.
  refused.error = "korvantis: no";
  std::ostringstream out2, err2;
  EXPECT_EQ(WriteAnswer(refused, out2, err2), 2);
  EXPECT_EQ(err2.str(), "korvantis: no\n");

  std::ostringstream broken, err3;
  // With badbit set the insertion fails, and exit code 1 replaces the help's own 0.
  broken.setstate(std::ios::badbit);  // a closed pipe, a full disk
  EXPECT_EQ(WriteAnswer(help, broken, err3), 1);
  EXPECT_EQ(err3.str().rfind("korvantis: cannot write to standard output", 0), 0u) << err3.str();
}

}  // namespace
