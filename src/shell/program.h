// SPDX-License-Identifier: MIT
// The program's entry: one whole run on the given host, from the module start-ups to the end.
#pragma once

#include <filesystem>

#include "platform/host.h"

// Returns the exit code: 0 after the farewell, 1 without a mouse driver, the run-time error
// number after a run-time error stop, or the host's code when it was asked to stop. An icon
// to open ("Open with") is loaded at the first "ON" when the file list would offer it.
int RunProgram(Host& host, const std::filesystem::path& iconToOpen = {});

// What every run starts from, as at a fresh program load: an empty heap, no I/O result left
// pending, the pointer driver reset and the mouse module's record and state zero. RunProgram
// calls it once the machine is attached; so does whatever runs part of the program on its own.
void ResetForRun();
