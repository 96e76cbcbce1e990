// SPDX-License-Identifier: MIT
#include "export/image_block_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "export/enlarged_area.h"
#include "export/output_path.h"
#include "formats/image_block_file.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/drawing.h"

void WriteImageBlock(std::string_view baseName) {
  FillBox(196, 336, 326, 344, 8);
  const std::uint16_t size = ImageSize(276, 182, 339, 245);
  HeapBlock buffer = GetMem(size);
  // The bytes GetImage(276, 182, 339, 245) would make, from the one encoder the converter uses.
  const ImageBlockBytes block = EncodeImageBlock(ReadEnlargedArea());
  std::copy_n(block.begin(), std::min<std::size_t>(size, block.size()), buffer.data());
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
    FillBox(static_cast<std::int16_t>(x), 337, static_cast<std::int16_t>(x), 343, 4);
    Delay(60);
  }
}
