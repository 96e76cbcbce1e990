// SPDX-License-Identifier: MIT
// The pointer driver behind interrupt 33h: registers in, registers out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DriverRegisters {
  std::uint16_t AX = 0;
  std::uint16_t BX = 0;
  std::uint16_t CX = 0;
  std::uint16_t DX = 0;
};

// Functions 0 (reset), 1 (show), 2 (hide), 3 (read), 4 (move), 7 (limit x), 8 (limit y).
void MouseInterrupt(DriverRegisters& regs);

// Where the interrupt 33h vector points: nil without a pointer, at an IRET stub, or the driver.
struct FarPointer {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};
FarPointer GetIntVec(std::uint8_t interrupt);
std::uint8_t PeekByte(FarPointer address);

namespace mouse_driver {
// The driver's state lasts one run; RunProgram starts each run from scratch.
void ResetState();
// The host path of a file dropped on the window during the last read (function 3), if any. A
// drop while the program was busy elsewhere belongs to no read and is forgotten.
std::optional<std::string> DropAtLastRead();
}  // namespace mouse_driver
