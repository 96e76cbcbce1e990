// SPDX-License-Identifier: MIT
// The main sequence and its only normal way out.
#pragma once

// Runs the module start-ups and the main sequence; ends only by throwing ProgramExit.
[[noreturn]] void MainSequence();
// Back to the start directory, graphics closed, exit code 0.
[[noreturn]] void Shutdown();
