// SPDX-License-Identifier: MIT
#include "icons/icon_loader.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harness/file_access.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/program_state.h"

namespace {

using harness::At;

// The working area that the loader clears and draws in.
constexpr harness::Box WorkingArea{168, 132, 353, 257};

std::string WithByte(std::string bytes, std::size_t offset, std::uint8_t value) {
  bytes[offset] = static_cast<char>(value);
  return bytes;
}

const std::string AllBlack = fixtures::IconFile([](int, int) { return 0; });

class IconLoaderTest : public harness::MachineTest {
 protected:
  void SetUp() override { SelectedName = "TEST.ICO"; }

  // Loads bytes as TEST.ICO and returns the working area as it was left.
  std::vector<std::uint8_t> Load(const std::string& bytes) {
    harness::WriteFile(dir.path() / "TEST.ICO", bytes);
    HeadlessHost script;
    EXPECT_EQ(harness::RunOnMachine(script, [] { LoadIcon(); }), std::nullopt);
    last = std::make_unique<Frame>(script.LastFrame());
    return harness::Pixels(*last, WorkingArea);
  }

  // Preview pixel (x, y) comes from the bitmap byte of row 31 - y, high nibble on the left;
  // its 2 x 2 block in EnlargedArea has the same colour.
  void ExpectPicture(const std::function<std::uint8_t(std::size_t offset)>& byteAt) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const std::uint8_t b =
            byteAt(fixtures::BitmapOffset + static_cast<std::size_t>(16 * (31 - y) + x / 2));
        const int colour = x % 2 == 0 ? b >> 4 : b & 15;
        ASSERT_EQ(last->At(182 + x, 148 + y), colour) << "preview " << x << "," << y;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            ASSERT_EQ(last->At(276 + 2 * x + dx, 182 + 2 * y + dy), colour)
                << "block of " << x << "," << y;
          }
        }
      }
    }
  }

  harness::TempDir dir;
  std::unique_ptr<Frame> last;
};

struct SpotCase {
  std::size_t offset;
  std::uint8_t value;
  int x, y;  // where the byte's left pixel lands
  int left, right;
};

TEST_F(IconLoaderTest, BitmapBytesLandBottomRowFirstHighNibbleLeft) {
  constexpr SpotCase cases[] = {
      {126, 0x1F, 182, 179, 1, 15},  // first bitmap byte: bottom left
      {637, 0x9C, 212, 148, 9, 12},  // last bitmap byte: top right
      {126 + 16 * 5 + 3, 0xF0, 188, 174, 15, 0},
      {126 + 16 * 31, 26, 182, 148, 1, 10},  // a byte 26 inside the bitmap is just a byte
  };
  for (const SpotCase& c : cases) {
    SCOPED_TRACE(c.offset);
    Load(WithByte(AllBlack, c.offset, c.value));
    EXPECT_EQ(last->At(c.x, c.y), c.left);
    EXPECT_EQ(last->At(c.x + 1, c.y), c.right);
    int lit = 0;
    for (int y = PreviewArea.y1; y <= PreviewArea.y2; ++y) {
      for (int x = PreviewArea.x1; x <= PreviewArea.x2; ++x) lit += last->At(x, y) != 0;
    }
    EXPECT_EQ(lit, (c.left != 0) + (c.right != 0));
  }
}

TEST_F(IconLoaderTest, OnlyTheColourBitmapCounts) {
  const std::string base = fixtures::IconFile(fixtures::Varied);
  const std::vector<std::uint8_t> expected = Load(base);
  ExpectPicture([&](std::size_t offset) { return static_cast<std::uint8_t>(base[offset]); });

  std::string palette = base;
  for (std::size_t i = fixtures::PaletteOffset; i < fixtures::BitmapOffset; ++i)
    palette[i] = '\x55';
  std::string mask = base;
  for (std::size_t i = fixtures::MaskOffset; i < fixtures::IconBytes; ++i) mask[i] = '\xFF';
  std::string header = base;
  for (std::size_t i = 0; i < fixtures::PaletteOffset; ++i) header[i] = '\xEE';
  const std::string longer = base + std::string(300, '\x77');
  for (const auto& [what, bytes] : {std::pair{"palette", palette}, std::pair{"mask", mask},
                                    std::pair{"headers", header}, std::pair{"longer", longer}}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Load(bytes), expected);
  }
}

// Every byte after the end of the file reads as 26: colours 1 and 10.
TEST_F(IconLoaderTest, AShortFileShowsStripesWhereItsBytesRunOut) {
  const std::string full = fixtures::IconFile(fixtures::Varied);
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{126}, std::size_t{126 + 16 * 3 + 5}, std::size_t{637}}) {
    SCOPED_TRACE(size);
    const std::string bytes = full.substr(0, size);
    Load(bytes);
    ExpectPicture([&](std::size_t offset) {
      return offset < size ? static_cast<std::uint8_t>(bytes[offset]) : std::uint8_t{26};
    });
  }
}

// The rays are drawn and XORed away again: after the sweep only the blocks have changed.
TEST_F(IconLoaderTest, TheSweepLeavesNothingButTheBlocks) {
  ASSERT_EQ(fixtures::Varied(0, 0), 0);  // the first ray is black, so it shows no trace
  harness::WriteFile(dir.path() / "TEST.ICO", fixtures::IconFile(fixtures::Varied));
  auto beforeSweep = std::make_unique<Frame>();
  host.HoldUntil(At(0, 0), [&](const Frame& frame) {
    // The whole frame of EnlargedArea is drawn: the sweep comes next.
    for (const auto& [x, y] :
         {std::pair{300, 179}, std::pair{342, 200}, std::pair{300, 248}, std::pair{273, 200}}) {
      if (frame.At(x, y) != 7) return false;
    }
    *beforeSweep = frame;
    return true;
  });
  host.Hold(At(0, 0), 60000);
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  int writeMode = -1;
  EXPECT_EQ(Run([&] {
              start = host.NowMs();
              LoadIcon();
              end = host.NowMs();
              writeMode = GetWriteMode();
            }),
            std::nullopt);
  harness::SaveScreenshot(Screen(), "icon_loaded");

  EXPECT_GE(end - start, 2048u);
  EXPECT_EQ(writeMode, CopyPut);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (fixtures::InEnlargedArea(x, y)) {
        ASSERT_EQ(Pixel(x, y), fixtures::Varied((x - 276) / 2, (y - 182) / 2)) << x << "," << y;
      } else {
        ASSERT_EQ(Pixel(x, y), beforeSweep->At(x, y)) << x << "," << y;
      }
    }
  }
  // Before the sweep: the preview in its frame, and EnlargedArea black inside its own.
  EXPECT_EQ(beforeSweep->At(180, 146), 7);
  EXPECT_EQ(beforeSweep->At(181, 147), 0);
  EXPECT_EQ(beforeSweep->At(342, 248), 7);
  EXPECT_EQ(beforeSweep->At(340, 246), 0);
  EXPECT_EQ(beforeSweep->At(300, 200), 0);
}

struct FailureCase {
  const char* name;
  int code;  // the I/O result LoadIcon returns
};

// A missing file, a folder named like an icon, a FIFO, a file without read permission and one
// whose read fails (this process's memory file, read at address 0): none stops the program or
// draws anything, and no icon is left selected to be saved.
TEST_F(IconLoaderTest, AnIconThatCannotBeReadLoadsNothingAndIsNotKept) {
  std::filesystem::create_directory(dir.path() / "DIR.ICO");
  std::vector<FailureCase> cases = {FailureCase{"NOPE.ICO", 2}, FailureCase{"DIR.ICO", 5}};
  std::optional<harness::PermissionsBind> bound;
#ifndef _WIN32
  // Linux only: a FIFO, /proc and POSIX permission bits.
  std::filesystem::create_symlink("/proc/self/mem", dir.path() / "EIO.ICO");
  ASSERT_EQ(mkfifo((dir.path() / "FIFO.ICO").c_str(), 0644), 0);
  harness::WriteFile(dir.path() / "LOCKED.ICO", AllBlack);
  std::filesystem::permissions(dir.path() / "LOCKED.ICO", std::filesystem::perms::none);
  bound.emplace();
  ASSERT_TRUE(bound->ok());
  cases.insert(cases.end(), {FailureCase{"FIFO.ICO", 5}, FailureCase{"LOCKED.ICO", 5},
                             FailureCase{"EIO.ICO", 100}});
#endif
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SelectedName = c.name;
    int code = -1;
    EXPECT_EQ(RunOverPattern(
                  {160, 120, 360, 265}, [](int x, int y) { return (x + 2 * y) % 16; },
                  [&] { code = LoadIcon(); }),
              std::nullopt);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(SelectedName, "");
    EXPECT_EQ(IOResult(), 0);
  }
}

}  // namespace
