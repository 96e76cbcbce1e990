// SPDX-License-Identifier: MIT
#include "icons/rotate_mirror.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "harness/harness.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

// The 32 x 32 picture of PreviewArea as local (u, v), v growing downwards.
using Picture = std::array<std::array<std::uint8_t, 32>, 32>;

// Rows come first, p[v][u], and two pictures compare as a whole with ==. Local (0, 0) is screen
// pixel (182, 148).
Picture ReadPreview() {
  Picture p{};
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) p[v][u] = static_cast<std::uint8_t>(GetPixel(182 + u, 148 + v));
  }
  return p;
}

// Only the preview is drawn. EnlargedArea keeps its old pixels until RotateIcon or MirrorIcon
// rebuilds it, so the checks on it belong after such a call.
void DrawPreview(const std::function<int(int u, int v)>& colour) {
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) PutPixel(182 + u, 148 + v, colour(u, v));
  }
}

// Every 2 x 2 block of EnlargedArea holds the colour of its source pixel in PreviewArea.
void ExpectEnlargedMatchesPreview() {
  for (int y = 148; y <= 179; ++y) {
    for (int x = 182; x <= 213; ++x) {
      // One pixel in the preview is two in the enlarged picture: (213, 148) goes to x = 276 + 2 *
      // 31 = 338 and y = 182, and its block ends at (339, 183).
      const int tx = 276 + 2 * (x - 182);
      const int ty = 182 + 2 * (y - 148);
      const int c = GetPixel(x, y);
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        ASSERT_EQ(GetPixel(tx + dx, ty + dy), c) << "block of (" << x << "," << y << ")";
      }
    }
  }
}

// The single lit pixel of PreviewArea.
std::pair<int, int> LitPixel() {
  std::vector<std::pair<int, int>> lit;
  for (int y = 148; y <= 179; ++y) {
    for (int x = 182; x <= 213; ++x) {
      if (GetPixel(x, y) != 0) lit.emplace_back(x, y);
    }
  }
  // EXPECT reports a wrong count but lets the function go on. With no lit pixel the result is (-1,
  // -1), which matches no step of a path and avoids calling front() on an empty vector.
  EXPECT_EQ(lit.size(), 1u);
  return lit.empty() ? std::pair{-1, -1} : lit.front();
}

struct Path {
  const char* name;
  void (*operation)();
  std::pair<int, int> start;
  std::vector<std::pair<int, int>> steps;  // where the pixel is after each call
};

class RotateMirrorTest : public harness::MachineTest {};

TEST_F(RotateMirrorTest, ALitPixelFollowsItsPathAndTheEnlargedPictureFollowsIt) {
  // A rotation takes local (u, v) to (31 - v, u), a quarter turn clockwise: (190, 160) is local
  // (8, 12) and goes to (19, 8), which is (201, 156). A mirror takes u to 31 - u, so 8 becomes 23,
  // x is 205 and y stays.
  const std::vector<Path> paths = {
      {"rotate corner", RotateIcon, {182, 148}, {{213, 148}, {213, 179}, {182, 179}, {182, 148}}},
      {"rotate inner", RotateIcon, {190, 160}, {{201, 156}, {205, 167}, {194, 171}, {190, 160}}},
      {"mirror corner", MirrorIcon, {182, 148}, {{213, 148}, {182, 148}}},
      {"mirror inner", MirrorIcon, {190, 160}, {{205, 160}, {190, 160}}},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    EXPECT_EQ(Run([&] {
                DrawPreview([](int, int) { return 0; });
                PutPixel(path.start.first, path.start.second, 14);
                // The picture is not redrawn between calls, so each step starts from what the call
                // before it left.
                for (const auto& expected : path.steps) {
                  path.operation();
                  EXPECT_EQ(LitPixel(), expected);
                  // The enlarged picture's top-right block follows the new (213, 148).
                  EXPECT_EQ(GetPixel(338, 182), GetPixel(213, 148));
                  EXPECT_EQ(GetPixel(339, 183), GetPixel(213, 148));
                  ExpectEnlargedMatchesPreview();
                }
              }),
              std::nullopt);
  }
}

TEST_F(RotateMirrorTest, APictureTurnsAndMirrorsPixelForPixelAndComesBack) {
  EXPECT_EQ(Run([] {
              DrawPreview(fixtures::Varied);
              const Picture original = ReadPreview();

              RotateIcon();
              const Picture turned = ReadPreview();
              for (int v = 0; v < 32; ++v) {
                for (int u = 0; u < 32; ++u) ASSERT_EQ(turned[u][31 - v], original[v][u]);
              }
              // With the turn above this makes four quarter turns, so the preview must equal
              // original again. The mirror check below starts from that state.
              for (int i = 0; i < 3; ++i) RotateIcon();
              EXPECT_EQ(ReadPreview(), original);
              ExpectEnlargedMatchesPreview();

              MirrorIcon();
              const Picture mirrored = ReadPreview();
              for (int v = 0; v < 32; ++v) {
                for (int u = 0; u < 32; ++u) ASSERT_EQ(mirrored[v][31 - u], original[v][u]);
              }
              ExpectEnlargedMatchesPreview();
              MirrorIcon();
              EXPECT_EQ(ReadPreview(), original);
              ExpectEnlargedMatchesPreview();
            }),
            std::nullopt);
}

// The enlarged picture is rebuilt from the preview alone: a stale EnlargedArea is overwritten,
// and nothing outside the two areas changes (no rays are drawn).
TEST_F(RotateMirrorTest, OnlyTheTwoAreasChangeAndAOneColourPictureStaysAsItIs) {
  for (void (*operation)() : {RotateIcon, MirrorIcon}) {
    EXPECT_EQ(Run([operation] {
                // The pattern covers both areas and a margin around them, so EnlargedArea starts
                // with old pixels and a stray write nearby would show.
                for (int y = 120; y <= 270; ++y) {
                  for (int x = 150; x <= 370; ++x) PutPixel(x, y, (x + 2 * y) % 16);
                }
                DrawPreview([](int, int) { return 9; });
                // This copy is taken after the drawing and before the call. A picture of one
                // colour looks the same turned or mirrored, so the preview must match it too, and
                // only EnlargedArea may change.
                const Frame before = machine::Display();
                operation();
                const Frame& after = machine::Display();
                for (int y = 0; y < ScreenHeight; ++y) {
                  for (int x = 0; x < ScreenWidth; ++x) {
                    if (fixtures::InEnlargedArea(x, y)) {
                      ASSERT_EQ(after.At(x, y), 9) << x << "," << y;
                    } else {
                      ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
                    }
                  }
                }
              }),
              std::nullopt);
  }
}

}  // namespace
