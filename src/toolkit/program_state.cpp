// SPDX-License-Identifier: MIT
#include "toolkit/program_state.h"

// Defines the shared strings, both empty until the program sets them.
std::string SelectedName;
std::string StartDirectory;
