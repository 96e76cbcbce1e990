// SPDX-License-Identifier: MIT
// The icon files named on the command line: files as given, folders by their files whose names
// end in ".ico" in any case (descending into subfolders when asked).
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

// Paths that do not exist are reported on err and counted in failures.
std::vector<std::filesystem::path> CollectIconInputs(
    const std::vector<std::filesystem::path>& paths, bool recursive, std::ostream& err,
    int& failures);
