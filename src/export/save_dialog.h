// SPDX-License-Identifier: MIT
// The save dialog behind "SAVE": EnlargedArea written as a 2166-byte bitmap or a 2054-byte
// image block into the start directory.
#pragma once

void SaveDialog();
