// SPDX-License-Identifier: MIT
#include "export/image_block_writer.h"

#include <cstdint>
#include <string>

#include "export/output_path.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/drawing.h"

// Captures the enlarged area as one GetImage block and writes it whole to a .64P file, calling
// CheckIO after opening, writing and closing.
void WriteImageBlock(std::string_view baseName) {
  FillBox(196, 336, 326, 344, 8);
  const std::uint16_t size = ImageSize(276, 182, 339, 245);
  HeapBlock buffer = GetMem(size);
  GetImage(276, 182, 339, 245, buffer.data(), buffer.size());
  const std::string path = OutputPath(baseName, ".64P");
  ByteFile file;
  file.Assign(path);
  file.Rewrite(1);
  CheckIO();
  file.BlockWrite(buffer.data(), size);
  CheckIO();
  file.Close();
  CheckIO();
  FreeMem(buffer);
  // The bar only runs once the file is complete.
  for (int x = 197; x <= 325; ++x) {
    // One column is added per step, 129 in all, leaving a one-pixel edge of the box on each side.
    FillBox(static_cast<std::int16_t>(x), 337, static_cast<std::int16_t>(x), 343, 4);
    Delay(60);
  }
}
