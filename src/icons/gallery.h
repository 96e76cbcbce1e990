// SPDX-License-Identifier: MIT
// The gallery behind "SHOW": every icon of the current directory as a thumbnail, 32 a page.
#pragma once

void ShowGallery();
