// SPDX-License-Identifier: MIT
// A PNG-compressed icon image, as icons since Windows Vista may hold them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P',  'N',  'G',
                                                          0x0D, 0x0A, 0x1A, 0x0A};

// Width and height from the header chunk right after the signature; false when the bytes do not
// start like a PNG.
bool PngSize(std::span<const std::uint8_t> png, std::uint32_t& width, std::uint32_t& height);

// Decodes a side x side PNG into red, green, blue, alpha bytes, top row first; rgba must hold
// 4 x side x side bytes. On failure, why says what libpng found.
bool DecodePng(std::span<const std::uint8_t> png, int side, std::span<std::uint8_t> rgba,
               std::string& why);
