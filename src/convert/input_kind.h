// SPDX-License-Identifier: MIT
// What an input holds: an icon, or one of the program's own files to read back.
#pragma once

enum class InputKind { Icon, ImageBlock, Bitmap };
