// SPDX-License-Identifier: MIT
#include "platform/video_bios.h"

#include "platform/machine.h"

void VideoInterrupt(VideoRegisters& regs) {
  if (regs.AH != 0x12 || regs.BL != 0x36) return;
  if (regs.AL > 1) return;
  Frame& display = machine::Display();
  display.refreshOn = regs.AL == 0;
  machine::MarkChanged();
  if (display.refreshOn) machine::Yield();  // the whole scene appears in one frame
}
