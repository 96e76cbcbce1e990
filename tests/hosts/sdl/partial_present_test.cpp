// SPDX-License-Identifier: MIT
// Presents that send only what changed: the rectangle a new frame changes, painting one
// rectangle at a whole-number scale, and, put together, a window kept up to date by partial
// presents that always equals one painted whole. Also the rules for choosing the drawing path.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hosts/common/cursor_arrow.h"
#include "hosts/common/frame_changes.h"
#include "hosts/common/frame_paint.h"
#include "hosts/common/window_layout.h"
#include "hosts/sdl/drawing_path.h"
#include "platform/screen_rect.h"

namespace {

using frame_changes::ShownFrame;

// A pixel is looked up twice: its value picks one of 16 palette registers, and the register's
// value picks the colour. Registers 6 and 8 to 15 hold 20 and 56 to 63, so a pixel of 9 shows
// colour 57. The pixels start at 0, which later checks rely on.
Frame DefaultFrame() {
  Frame frame;
  constexpr std::uint8_t defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) frame.palette[static_cast<std::size_t>(i)] = defaults[i];
  return frame;
}

// Rows lie one after another, so (300, 200) is word 200 * 640 + 300 = 128300. Nothing checks the
// range here: callers must keep x and y on the screen.
void Set(Frame& frame, int x, int y, std::uint8_t colour) {
  frame.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = colour;
}

TEST(SdlFrameChanges, NothingShownYetMeansEverything) {
  ShownFrame shown;
  EXPECT_EQ(shown.Changes(DefaultFrame()), WholeScreen);
  shown.Remember(DefaultFrame());
  EXPECT_TRUE(shown.Changes(DefaultFrame()).Empty());
  // Forget drops the remembered frame, so the next present must send everything, as at the start.
  shown.Forget();
  EXPECT_EQ(shown.Changes(DefaultFrame()), WholeScreen);
}

TEST(SdlFrameChanges, ChangedPixelsGiveTheSmallestRectangleHoldingThem) {
  ShownFrame shown;
  Frame frame = DefaultFrame();
  shown.Remember(frame);
  Set(frame, 300, 200, 15);
  // Both corners of a rectangle are inclusive, so a single pixel has x1 == x2 and y1 == y2.
  EXPECT_EQ(shown.Changes(frame), (ScreenRect{300, 200, 300, 200}));
  Set(frame, 310, 380, 9);
  Set(frame, 290, 390, 9);
  // Changes does not remember the frame it is given, so the pixel at (300, 200) still counts: x
  // runs over 290, 300 and 310, y over 200, 380 and 390.
  EXPECT_EQ(shown.Changes(frame), (ScreenRect{290, 200, 310, 390}));
  Set(frame, 0, 0, 1);
  Set(frame, 639, 479, 1);
  EXPECT_EQ(shown.Changes(frame), WholeScreen);
  // A change undone before the present is no change.
  shown.Remember(frame);
  Set(frame, 5, 5, 7);
  Set(frame, 5, 5, 0);
  // A new generation number alone is no change: the contents decide.
  ++frame.generation;
  EXPECT_TRUE(shown.Changes(frame).Empty());
}

TEST(SdlFrameChanges, APaletteOrRefreshChangeRecoloursEverything) {
  ShownFrame shown;
  Frame frame = DefaultFrame();
  shown.Remember(frame);
  // No pixel here uses register 9, yet the whole screen is sent: a palette change is not narrowed
  // to the pixels that show it.
  frame.palette[9] = 9;
  EXPECT_EQ(shown.Changes(frame), WholeScreen);

  // Puts register 9 back to 57, so that the refresh flag is the only difference from the
  // remembered frame.
  frame = DefaultFrame();
  frame.refreshOn = false;
  EXPECT_EQ(shown.Changes(frame), WholeScreen);
  shown.Remember(frame);
  // Black before and after, whatever is drawn meanwhile.
  Set(frame, 100, 100, 15);
  frame.palette[1] = 0;
  EXPECT_TRUE(shown.Changes(frame).Empty());
  // What was drawn while the refresh was off has never been shown, so turning it on has to send
  // the whole screen.
  frame.refreshOn = true;
  EXPECT_EQ(shown.Changes(frame), WholeScreen);
}

TEST(SdlFrameChanges, TheArrowChangesWhereItWasAndWhereItIs) {
  ShownFrame shown;
  Frame frame = DefaultFrame();
  frame.cursorShown = true;
  frame.cursorX = 200;
  frame.cursorY = 200;
  shown.Remember(frame);
  EXPECT_TRUE(shown.Changes(frame).Empty());
  frame.cursorX = 203;
  frame.cursorY = 198;
  // The union of both places: the left and bottom edges come from the old arrow at (200, 200), the
  // top and right edges from the new one at (203, 198).
  EXPECT_EQ(shown.Changes(frame),
            (ScreenRect{200, 198, 202 + cursor_arrow::Width, 199 + cursor_arrow::Height}));
  frame.cursorShown = false;
  // The arrow at (203, 198) was never remembered, so only the place it had in the remembered frame
  // needs repainting.
  EXPECT_EQ(shown.Changes(frame),
            (ScreenRect{200, 200, 199 + cursor_arrow::Width, 199 + cursor_arrow::Height}));
  // Hidden, its position means nothing.
  shown.Remember(frame);
  frame.cursorX = 10;
  EXPECT_TRUE(shown.Changes(frame).Empty());
  // At the corner only the part on the screen counts, even when that part stays the same.
  frame.cursorShown = true;
  frame.cursorX = 639;
  frame.cursorY = 479;
  shown.Remember(frame);
  // From 645 on, no part of the arrow is on the screen. What remains is the single pixel it
  // covered at (639, 479), which must be painted over.
  frame.cursorX = 645;
  EXPECT_EQ(shown.Changes(frame), (ScreenRect{639, 479, 639, 479}));
}

// An output buffer wider and taller than the scaled screen, with bars around the picture and a
// sentinel in every word, as a window surface would be.
struct Output {
  // A word that still holds this value after a paint was not written.
  static constexpr std::uint32_t Sentinel = 0x12345678u;
  int w;
  int h;
  window_layout::Layout layout;
  std::vector<std::uint32_t> words;

  // Fit chooses the scale and centres the picture: 1400 x 1000 gives scale 2, and the 120 columns
  // and 40 rows left over put the origin at (60, 20).
  Output(int width, int height)
      : w(width),
        h(height),
        layout(window_layout::Layout::Fit(width, height)),
        words(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Sentinel) {}

  std::uint32_t& At(int x, int y) {
    return words[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                 static_cast<std::size_t>(x)];
  }
  // The rectangle must not be empty and is in screen pixels. With the origin at (60, 20) and scale
  // 2, screen pixel (10, 5) starts at output (80, 30). The last argument is the row length in
  // words, not bytes.
  void Paint(const Frame& frame, ScreenRect r) {
    const auto colours = frame_paint::ArgbColours();
    std::uint32_t* origin =
        &At(layout.origin.x + r.x1 * layout.scale, layout.origin.y + r.y1 * layout.scale);
    frame_paint::PaintRegion(frame, colours, r.x1, r.y1, r.Width(), r.Height(), layout.scale,
                             origin, static_cast<std::size_t>(w));
  }
};

TEST(SdlPaintRegion, EachScreenPixelBecomesASquareAndNothingOutsideTheRegionIsWritten) {
  Frame frame = DefaultFrame();
  // The value goes up by 1 to the right and by 3 downwards, modulo 16, so a picture shifted by one
  // pixel either way does not match.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      Set(frame, x, y, static_cast<std::uint8_t>((x + 3 * y) % 16));
  for (const int scale : {1, 2, 3}) {
    // The extra 30 columns and 10 rows are too few for the next scale, so they become bars of 15
    // and 5.
    Output out(ScreenWidth * scale + 30, ScreenHeight * scale + 10);
    ASSERT_EQ(out.layout.scale, scale);
    const ScreenRect region{100, 50, 136, 70};
    out.Paint(frame, region);
    const auto colours = frame_paint::ArgbColours();
    for (int oy = 0; oy < out.h; ++oy) {
      for (int ox = 0; ox < out.w; ++ox) {
        const int sx = ox - out.layout.origin.x;
        const int sy = oy - out.layout.origin.y;
        // The + 1 takes in the inclusive last column and row: at scale 2 the region covers sx 200
        // to 273 and sy 100 to 141. In the left and top bars sx or sy is negative, and this test
        // keeps them from being divided and looked up below.
        const bool inside = sx >= region.x1 * scale && sx < (region.x2 + 1) * scale &&
                            sy >= region.y1 * scale && sy < (region.y2 + 1) * scale;
        const std::uint32_t want =
            inside ? colours.ega[frame.palette[frame.At(sx / scale, sy / scale)]]
                   : Output::Sentinel;
        ASSERT_EQ(out.At(ox, oy), want) << "scale " << scale << " at output " << ox << "," << oy;
      }
    }
  }
}

TEST(SdlPaintRegion, SixteenBitWordsAndTheArrowClippedToTheRegion) {
  Frame frame = DefaultFrame();
  frame.pixels.fill(1);
  frame.cursorShown = true;
  frame.cursorX = 96;
  frame.cursorY = 96;
  frame_paint::Colours<std::uint16_t> colours;
  // Each colour is its own index, so an output word shows which palette value was used. Black and
  // white get values above any in the palette.
  for (std::size_t v = 0; v < colours.ega.size(); ++v)
    colours.ega[v] = static_cast<std::uint16_t>(v);
  colours.black = 0x100;
  colours.white = 0x200;
  constexpr int Scale = 2;
  std::vector<std::uint16_t> out(20 * Scale * 20 * Scale, 0xFFFF);
  // The region (100, 100)-(119, 119) holds the arrow's lower right part only.
  frame_paint::PaintRegion(frame, colours, 100, 100, 20, 20, Scale, out.data(), 20 * Scale);
  for (int oy = 0; oy < 20 * Scale; ++oy) {
    for (int ox = 0; ox < 20 * Scale; ++ox) {
      // Offsets into the arrow run from 4 to 23, never below 0, so only the upper bounds need
      // checking before At is called.
      const int dx = 100 + ox / Scale - 96;
      const int dy = 100 + oy / Scale - 96;
      const auto pixel = dx < cursor_arrow::Width && dy < cursor_arrow::Height
                             ? cursor_arrow::At(dx, dy)
                             : cursor_arrow::Pixel::Clear;
      const std::uint16_t want = pixel == cursor_arrow::Pixel::White   ? 0x200
                                 : pixel == cursor_arrow::Pixel::Black ? 0x100
                                                                       : 1;
      ASSERT_EQ(out[static_cast<std::size_t>(oy * 20 * Scale + ox)], want) << ox << "," << oy;
    }
  }
}

// The whole approach: a window that is only ever sent the changed rectangle shows, after every
// present, exactly what painting the whole frame would show.
TEST(SdlPartialPresents, AWindowSentOnlyChangesAlwaysEqualsOnePaintedWhole) {
  // The fixed seed lets a failing step be repeated.
  std::mt19937 random(13);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Frame frame = DefaultFrame();
  Output window(1400, 1000);  // scale 2, bars of 60 and 20
  ShownFrame shown;
  for (int step = 0; step < 40; ++step) {
    switch (below(6)) {
      case 0:
      case 1: {  // a box drawn, as the dialogs and buttons do
        // The furthest box ends at x 599 + 40 - 1 = 638 and y 439 + 40 - 1 = 478, so Set stays
        // inside the frame.
        const int x = below(600), y = below(440), w = 1 + below(40), h = 1 + below(40);
        const auto colour = static_cast<std::uint8_t>(below(16));
        for (int yy = y; yy < y + h; ++yy)
          for (int xx = x; xx < x + w; ++xx) Set(frame, xx, yy, colour);
        break;
      }
      case 2:  // the pointer moved, shown or hidden, now and then off the edge
        frame.cursorShown = below(4) != 0;
        // x runs from -10 to 649 and y from -10 to 489, so the arrow is clipped at all four edges.
        frame.cursorX = below(660) - 10;
        frame.cursorY = below(500) - 10;
        break;
      case 3:
        frame.palette[static_cast<std::size_t>(below(16))] = static_cast<std::uint8_t>(below(64));
        break;
      case 4:
        frame.refreshOn = below(3) != 0;
        break;
      default:  // single stars
        for (int i = 0; i < 5; ++i)
          Set(frame, below(640), below(480), static_cast<std::uint8_t>(below(16)));
        break;
    }
    // Changes must come before Remember, or the frame would be compared with itself. The first
    // step yields the whole screen, which replaces every sentinel inside the picture.
    const ScreenRect changed = shown.Changes(frame);
    if (!changed.Empty()) window.Paint(frame, changed);
    // Remembered even when nothing was painted, so that the next comparison starts from this
    // frame.
    shown.Remember(frame);

    Output whole(1400, 1000);
    whole.Paint(frame, WholeScreen);
    // The bars are compared too: both buffers must still hold the sentinel there.
    ASSERT_EQ(window.words, whole.words) << "after step " << step;
  }
}

TEST(SdlDrawingPath, OnlyTheTwoNamesForceAPath) {
  using drawing_path::Path;
  EXPECT_EQ(drawing_path::Forced("surface"), Path::Surface);
  EXPECT_EQ(drawing_path::Forced("accelerated"), Path::Accelerated);
  // The match is exact: a capital letter or a trailing space is enough to leave the path unforced.
  for (const char* other : {"", "auto", "Surface", "gpu", "software", "accelerated "})
    EXPECT_EQ(drawing_path::Forced(other), std::nullopt) << "'" << other << "'";
  EXPECT_EQ(drawing_path::Forced(nullptr), std::nullopt);
}

TEST(SdlDrawingPath, SoftwareRenderersAreKnownByName) {
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                           "SwiftShader Device (Subzero)", "software",
                           "D3D12 (Microsoft Basic Render Driver)", "swrast"})
    EXPECT_TRUE(drawing_path::IsSoftwareRenderer(soft)) << soft;
  // The second name contains "LLVM" as llvmpipe's does, so that word alone must not mark a
  // renderer as software. An empty name counts as hardware.
  for (const char* hard : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                           "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
                           "NVIDIA GeForce RTX 3060/PCIe/SSE2", "opengl", "opengles2", ""})
    EXPECT_FALSE(drawing_path::IsSoftwareRenderer(hard)) << hard;
}

}  // namespace
