// SPDX-License-Identifier: MIT
// "R" and "M": the picture in PreviewArea turned a quarter turn clockwise or mirrored, and
// EnlargedArea rebuilt from it.
#pragma once

void RotateIcon();
void MirrorIcon();
