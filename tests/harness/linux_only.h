// SPDX-License-Identifier: MIT
// KORVANTIS_LINUX_ONLY("reason"): a test that cannot hold on Windows, since it rests on what
// Windows does not have (fork, signals, /proc, symbolic links, POSIX permissions, an X server),
// is skipped there with the reason, and runs as it is everywhere else. Never for a fault of our
// own code on Windows: that is a failing test.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define KORVANTIS_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << (reason)
#else
#define KORVANTIS_LINUX_ONLY(reason) static_cast<void>(0)
#endif

namespace harness {

// For a table whose cases mostly hold everywhere: whether its Linux-only cases run here. The
// table says beside them why they are Linux-only.
#ifdef _WIN32
inline constexpr bool LinuxOnlyCases = false;
#else
inline constexpr bool LinuxOnlyCases = true;
#endif

}  // namespace harness
