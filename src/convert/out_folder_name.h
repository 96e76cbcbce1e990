// SPDX-License-Identifier: MIT
// The folder named by -o, looked at before anything is read: a name that is missing and ends
// like an image file is far more often a file name given by mistake than a folder wanted.
#pragma once

#include <filesystem>
#include <string>

// Why the name cannot be taken as the output folder; empty when it can.
std::string OutFolderNameProblem(const std::filesystem::path& folder);
