// SPDX-License-Identifier: MIT
// The goodbye: three lines revealed by sweeping beams, then the end through Shutdown.
#pragma once

[[noreturn]] void Farewell();
