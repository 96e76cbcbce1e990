// SPDX-License-Identifier: MIT
// The folder that holds the running test program (where its screenshots go).
#pragma once

#include <filesystem>

namespace harness {

// Empty when the system cannot say.
std::filesystem::path TestProgramFolder();

}  // namespace harness
