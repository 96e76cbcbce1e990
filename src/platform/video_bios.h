// SPDX-License-Identifier: MIT
// The video BIOS behind interrupt 10h: only the display refresh switch is provided.
#pragma once

#include <cstdint>

struct VideoRegisters {
  std::uint8_t AH = 0;
  std::uint8_t AL = 0;
  std::uint8_t BL = 0;
};

// AH = 12h, BL = 36h: AL = 1 switches the refresh off, AL = 0 on. Other calls do nothing.
void VideoInterrupt(VideoRegisters& regs);
