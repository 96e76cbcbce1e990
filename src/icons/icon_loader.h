// SPDX-License-Identifier: MIT
// Loading an icon: the file named by SelectedName drawn into PreviewArea, then swept doubled
// into EnlargedArea.
#pragma once

// Returns 0, or the I/O result when the file could not be read; then nothing was drawn and
// SelectedName is empty.
int LoadIcon();
