// SPDX-License-Identifier: MIT
// Loading an icon: the file named by SelectedName drawn into PreviewArea while it is read, then
// swept doubled into EnlargedArea.
#pragma once

void LoadIcon();
