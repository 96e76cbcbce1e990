// SPDX-License-Identifier: MIT
// A file the program saved, read back into the doubled picture it was made of.
#pragma once

#include <string>

#include "formats/enlarged_picture.h"

struct SavedPictureRead {
  enum class Outcome { Picture, Refused, ReadFailed };
  Outcome outcome = Outcome::Refused;
  EnlargedPicture picture;
  std::string words;  // Refused: why, in plain words
};
