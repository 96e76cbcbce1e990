// SPDX-License-Identifier: MIT
// An animated GIF of the screen, written frame by frame: one colour table of the 64 colours the
// palette registers can make (the arrow's black and white among them), and after the first
// frame only the box of pixels that changed, with the unchanged ones in it see-through, so a
// minute of the program stays small.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/common/frame_paint.h"
#include "hosts/headless/headless_host.h"

class AnimatedGif {
 public:
  AnimatedGif(const std::string& path, int width, int height)
      : out_(path, std::ios::binary | std::ios::trunc), width_(width), height_(height) {
    for (int value = 0; value < 64; ++value)
      colours_[static_cast<std::size_t>(value)] =
          frame_paint::EgaRgb(static_cast<std::uint8_t>(value));
    Bytes("GIF89a");
    Word(width_);
    Word(height_);
    // A global table of 128 entries (the 64 colours, then unused ones), no background.
    Byte(0x80 | 0x70 | (TableBits - 1));
    Byte(0);
    Byte(0);
    for (int i = 0; i < (1 << TableBits); ++i) {
      const std::uint32_t rgb = i < 64 ? colours_[static_cast<std::size_t>(i)] : 0;
      Byte(static_cast<int>(rgb >> 16 & 0xFF));
      Byte(static_cast<int>(rgb >> 8 & 0xFF));
      Byte(static_cast<int>(rgb & 0xFF));
    }
    // Played for ever.
    Byte(0x21);
    Byte(0xFF);
    Byte(11);
    Bytes("NETSCAPE2.0");
    Byte(3);
    Byte(1);
    Word(0);
    Byte(0);
  }

  // Adds a picture (RGB bytes, row by row, only colours the palette can make) shown for
  // delayMs; returns false when a colour is not one of them.
  bool Add(const std::vector<std::uint8_t>& rgb, int delayMs) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width_ * height_));
    for (std::size_t p = 0; p < indices.size(); ++p) {
      const std::uint32_t colour =
          static_cast<std::uint32_t>(rgb[3 * p] << 16 | rgb[3 * p + 1] << 8 | rgb[3 * p + 2]);
      int index = 0;
      while (index < 64 && colours_[static_cast<std::size_t>(index)] != colour) ++index;
      if (index == 64) return false;
      indices[p] = static_cast<std::uint8_t>(index);
    }
    // The box that changed; the first frame is whole.
    int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
    if (!canvas_.empty()) {
      left = width_;
      top = height_;
      right = -1;
      bottom = -1;
      for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
          const std::size_t p = static_cast<std::size_t>(y * width_ + x);
          if (indices[p] == canvas_[p]) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      if (right < 0) {  // nothing changed: one pixel, see-through, holds the time
        left = right = top = bottom = 0;
      }
    }
    std::vector<std::uint8_t> box;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const std::size_t p = static_cast<std::size_t>(y * width_ + x);
        const bool same = !canvas_.empty() && indices[p] == canvas_[p];
        box.push_back(same ? SeeThrough : indices[p]);
      }
    }
    canvas_ = std::move(indices);

    // Graphic control: left in place, shown for the delay in hundredths, see-through index.
    Byte(0x21);
    Byte(0xF9);
    Byte(4);
    Byte(1 << 2 | 1);
    Word((delayMs + 5) / 10);
    Byte(SeeThrough);
    Byte(0);
    // The image: its box, no table of its own.
    Byte(0x2C);
    Word(left);
    Word(top);
    Word(right - left + 1);
    Word(bottom - top + 1);
    Byte(0);
    Compress(box);
    return static_cast<bool>(out_);
  }

  bool Finish() {
    Byte(0x3B);
    out_.close();
    return !out_.fail();
  }

 private:
  static constexpr int TableBits = 7;
  static constexpr std::uint8_t SeeThrough = 64;

  // LZW as GIF has it: codes from TableBits + 1 bits up to 12, least significant bit first,
  // a clear code when the table is full, in sub-blocks of at most 255 bytes.
  void Compress(const std::vector<std::uint8_t>& symbols) {
    constexpr int Clear = 1 << TableBits;
    constexpr int End = Clear + 1;
    Byte(TableBits);
    std::vector<std::uint16_t> next(static_cast<std::size_t>(4096 << TableBits), 0);
    int codeBits = TableBits + 1;
    int nextCode = End + 1;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::vector<std::uint8_t> block;
    const auto put = [&](int code) {
      bits |= static_cast<std::uint32_t>(code) << bitCount;
      bitCount += codeBits;
      while (bitCount >= 8) {
        block.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bits >>= 8;
        bitCount -= 8;
        if (block.size() == 255) Flush(block);
      }
    };
    put(Clear);
    int prefix = symbols[0];
    for (std::size_t i = 1; i < symbols.size(); ++i) {
      const int symbol = symbols[i];
      std::uint16_t& known = next[static_cast<std::size_t>(prefix << TableBits | symbol)];
      if (known != 0) {
        prefix = known;
        continue;
      }
      put(prefix);
      known = static_cast<std::uint16_t>(nextCode);
      if (nextCode == 1 << codeBits) ++codeBits;
      ++nextCode;
      if (nextCode == 4096) {
        put(Clear);
        std::fill(next.begin(), next.end(), 0);
        codeBits = TableBits + 1;
        nextCode = End + 1;
      }
      prefix = symbol;
    }
    put(prefix);
    put(End);
    if (bitCount > 0) block.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    Flush(block);
    Byte(0);
  }

  void Flush(std::vector<std::uint8_t>& block) {
    if (block.empty()) return;
    Byte(static_cast<int>(block.size()));
    out_.write(reinterpret_cast<const char*>(block.data()),
               static_cast<std::streamsize>(block.size()));
    block.clear();
  }

  void Byte(int value) { out_.put(static_cast<char>(value & 0xFF)); }
  void Word(int value) {
    Byte(value);
    Byte(value >> 8);
  }
  void Bytes(const char* text) {
    for (; *text != '\0'; ++text) Byte(*text);
  }

  std::ofstream out_;
  int width_;
  int height_;
  std::array<std::uint32_t, 64> colours_{};
  std::vector<std::uint8_t> canvas_;  // the colour indices shown after the last frame
};
