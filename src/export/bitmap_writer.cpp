// SPDX-License-Identifier: MIT
#include "export/bitmap_writer.h"

#include <cstdint>
#include <string>

#include "export/enlarged_area.h"
#include "export/output_path.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "toolkit/drawing.h"

void WriteBitmap(std::string_view baseName) {
  std::int16_t barX = 198;
  FillBox(196, 336, 326, 344, 8);
  const std::string path = OutputPath(baseName, ".bmp");
  ByteFile file;
  file.Assign(path);
  file.Rewrite(1);
  CheckIO();
  const BitmapBytes bytes = EncodeBitmap(ReadEnlargedArea());
  std::size_t at = 0;
  for (; at < BitmapHeaderSize; ++at) {
    file.BlockWrite(&bytes[at], 1);
    CheckIO();
  }
  // Bottom row first; the bar shows before each row goes out.
  for (int y = 245; y >= 182; --y) {
    FillBox(barX, 337, static_cast<std::int16_t>(barX + 1), 343, 4);
    Delay(100);
    for (int x = 276; x <= 338; x += 2) {
      file.BlockWrite(&bytes[at], 1);  // the pixels (x, y) and (x + 1, y)
      CheckIO();
      ++at;
    }
    barX = static_cast<std::int16_t>(barX + 2);
  }
  file.Close();
  CheckIO();
}
