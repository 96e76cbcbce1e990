// SPDX-License-Identifier: MIT
#include "platform/crt.h"

#include "platform/machine.h"

// Hands delays to machine::Sleep and holds a switch initially true.
bool CheckBreak = true;

void Delay(int ms) {
  machine::Sleep(ms);
}
