// SPDX-License-Identifier: MIT
// EnlargedArea read back from the screen, pixel by pixel, for the writers.
#pragma once

#include "formats/enlarged_picture.h"

// The colours of x 276..339, y 182..245 as the screen shows them now.
EnlargedPicture ReadEnlargedArea();
