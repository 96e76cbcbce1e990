// SPDX-License-Identifier: MIT
// PutImage and GetImage with any header, any buffer size, any position and mode. PutImage
// changes nothing outside the block's rectangle, and inside it either nothing or every
// on-screen pixel as the mode combines it; GetImage writes no byte past its buffer, packs what
// the screen shows (0 off the screen), and what it took puts back without a change. The heap
// is empty afterwards and the run ends normally.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "image_reference.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

using fuzz::Background;

constexpr int MaxRoom = 8192;

// The input, read from the front; past its end every read is 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t Word() {
    const int low = Byte();
    return static_cast<std::int16_t>(low | Byte() << 8);
  }
  std::vector<std::uint8_t> Rest() {
    std::vector<std::uint8_t> rest(data_ + (at_ < size_ ? at_ : size_), data_ + size_);
    at_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The block PutImage gets: four header bytes, then a length, then bytes that repeat as its body
// up to that length. Short inputs so reach blocks of every size, with headers that ask for
// more, exactly as much or less than the block holds.
std::vector<std::uint8_t> BlockFrom(Reader& in) {
  std::vector<std::uint8_t> block;
  for (int i = 0; i < 4; ++i) block.push_back(in.Byte());
  const std::size_t length = static_cast<std::uint16_t>(in.Word());
  const std::vector<std::uint8_t> body = in.Rest();
  block.resize(length);
  for (std::size_t i = 4; i < length; ++i) {
    block[i] = body.empty() ? 0xFF : body[(i - 4) % body.size()];
  }
  return block;
}

// Positions mostly near the screen, where the edges are; now and then anywhere.
int Position(Reader& in, int span) {
  const std::int16_t raw = in.Word();
  return (raw & 0x4000) != 0 ? raw : (raw & 0x3FFF) % (span + 200) - 100;
}

int Combine(int screen, int block, int mode) {
  switch (mode) {
    case XORPut:
      return screen ^ block;
    case 2:  // OrPut
      return screen | block;
    case 3:  // AndPut
      return screen & block;
    case 4:  // NotPut
      return ~block & 15;
    default:
      return block;
  }
}

void CheckPutImage(int x, int y, const std::vector<std::uint8_t>& block, int mode) {
  PutImage(x, y, block.data(), block.size(), mode);
  const Frame& screen = machine::Display();
  const fuzz::BlockShape shape =
      block.size() >= 4 ? fuzz::ShapeOf(block.data()) : fuzz::BlockShape{};
  const bool complete = static_cast<std::int64_t>(block.size()) >= shape.pixelBytes;
  // The block's rectangle, cut to the screen.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t right = std::min<std::int64_t>(x + shape.width, ScreenWidth);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t bottom = std::min<std::int64_t>(y + shape.height, ScreenHeight);
  bool changedInside = false;
  bool asCombined = complete;
  for (int sy = 0; sy < ScreenHeight; ++sy) {
    const bool rowInside = sy >= top && sy < bottom && left < right;
    fuzz::Require(rowInside ? fuzz::BackgroundOutside(screen, sy, left, right)
                            : fuzz::BackgroundOutside(screen, sy, 0, 0),
                  "PutImage changes nothing outside its block");
    if (!rowInside) continue;
    for (std::int64_t sx = left; sx < right; ++sx) {
      const int was = Background(static_cast<int>(sx), sy);
      const int now = screen.At(static_cast<int>(sx), sy);
      if (now != was) changedInside = true;
      if (asCombined &&
          now != Combine(was, fuzz::BlockPixel(block.data(), shape, sx - x, sy - y), mode)) {
        asCombined = false;
      }
    }
  }
  fuzz::Require(!changedInside || asCombined,
                "PutImage draws its whole block as the mode says, or nothing");
}

void CheckGetImage(int x1, int y1, int x2, int y2, std::size_t room) {
  const std::uint16_t size = ImageSize(x1, y1, x2, y2);
  // The buffer is exactly as big as said, so the sanitizer sees any byte written past it.
  std::vector<std::uint8_t> buffer(room, 0xA5);
  GetImage(x1, y1, x2, y2, buffer.data(), buffer.size());
  if (size == 0 || buffer.size() < 4) return;
  const fuzz::BlockShape shape = fuzz::ShapeOf(buffer.data());
  const int left = x1 < x2 ? x1 : x2;
  const int top = y1 < y2 ? y1 : y2;
  fuzz::Require(shape.width == (x1 < x2 ? x2 - x1 : x1 - x2) + 1 &&
                    shape.height == (y1 < y2 ? y2 - y1 : y1 - y2) + 1,
                "the header gives the rectangle's width and height less one");
  fuzz::Require(shape.pixelBytes + 2 == size, "ImageSize is the header's block size");
  if (buffer.size() < static_cast<std::size_t>(shape.pixelBytes)) return;
  for (std::int64_t r = 0; r < shape.height; ++r) {
    for (std::int64_t c = 0; c < shape.width; ++c) {
      const std::int64_t sx = left + c;
      const std::int64_t sy = top + r;
      const bool on = sx >= 0 && sx < ScreenWidth && sy >= 0 && sy < ScreenHeight;
      const int shown = on ? Background(static_cast<int>(sx), static_cast<int>(sy)) : 0;
      fuzz::Require(fuzz::BlockPixel(buffer.data(), shape, c, r) == shown,
                    "GetImage packs what the screen shows");
    }
  }
  // Taken whole from the screen, it goes back without a change.
  if (left >= 0 && top >= 0 && left + shape.width <= ScreenWidth) {
    HeapBlock copy = GetMem(size);
    GetImage(x1, y1, x2, y2, copy.data(), copy.size());
    PutImage(left, top, copy.data(), copy.size(), NormalPut);
    FreeMem(copy);
    fuzz::Require(machine::Display().pixels == Background(),
                  "a block put back where it was taken changes nothing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const int getX1 = Position(in, ScreenWidth);
  const int getY1 = Position(in, ScreenHeight);
  const int getX2 = Position(in, ScreenWidth);
  const int getY2 = Position(in, ScreenHeight);
  // The buffer GetImage gets: about the size the rectangle needs, a little short or long, and
  // never so big that one input packs more than a few thousand bytes.
  const auto slack = static_cast<std::int8_t>(in.Byte());
  const int putX = Position(in, ScreenWidth);
  const int putY = Position(in, ScreenHeight);
  const int mode = in.Byte() % 6;  // the five modes and one the unit does not know
  const std::vector<std::uint8_t> block = BlockFrom(in);

  HeadlessHost host;
  const auto code = fuzz::RunQuickly(host, [&] {
    fuzz::PaintBackground();
    const int needed = ImageSize(getX1, getY1, getX2, getY2);
    CheckGetImage(getX1, getY1, getX2, getY2,
                  static_cast<std::size_t>(std::clamp(needed + slack, 0, MaxRoom)));
    CheckPutImage(putX, putY, block, mode);
  });
  fuzz::Require(!code.has_value(), "image blocks never stop the run");
  fuzz::Require(runtime::HeapInUse() == 0, "no heap block is left");
  return 0;
}
