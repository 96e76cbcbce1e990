// SPDX-License-Identifier: MIT
#include "export/bitmap_writer.h"

#include <cstdint>
#include <string>

#include "export/output_path.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "toolkit/drawing.h"

void WriteBitmap(std::string_view baseName) {
  std::int16_t barX = 198;
  FillBox(196, 336, 326, 344, 8);
  const std::string path = OutputPath(baseName, ".bmp");
  ByteFile file;
  file.Assign(path);
  file.Rewrite(1);
  CheckIO();
  for (const std::uint8_t byte : BitmapHeader) {
    file.BlockWrite(&byte, 1);
    CheckIO();
  }
  // Bottom row first; the bar shows before each row is read.
  for (int y = 245; y >= 182; --y) {
    FillBox(barX, 337, static_cast<std::int16_t>(barX + 1), 343, 4);
    Delay(100);
    for (int x = 276; x <= 338; x += 2) {
      const std::uint8_t byte = static_cast<std::uint8_t>(16 * GetPixel(x, y) + GetPixel(x + 1, y));
      file.BlockWrite(&byte, 1);
      CheckIO();
    }
    barX = static_cast<std::int16_t>(barX + 2);
  }
  file.Close();
  CheckIO();
}
