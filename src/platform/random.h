// SPDX-License-Identifier: MIT
// The run time's random numbers: Randomize seeds from the clock, Random(n) draws 0..n-1.
#pragma once

// Seeds the generator from the host's date and time, so real runs differ and a virtual clock
// repeats.
void Randomize();
// 0..n-1 for n > 0, and 0 otherwise.
int Random(int n);
