// SPDX-License-Identifier: MIT
// The information pages behind "INFO": what the program converts, and a Pascal example.
#pragma once

void ShowInfo();
