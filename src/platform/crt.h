// SPDX-License-Identifier: MIT
// The console library: Delay and the Ctrl-Break switch.
#pragma once

extern bool CheckBreak;

void Delay(int ms);
