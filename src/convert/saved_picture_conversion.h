// SPDX-License-Identifier: MIT
// A file the program saved (x_NAME.64P or x_NAME.bmp) read back and converted like an icon: the
// doubled picture turned and mirrored as asked, then encoded as the files asked for. The picture
// holds screen colour numbers already, so there is no palette to remap and nothing to read
// leniently. Touches no shared state.
#pragma once

#include "convert/convert_options.h"
#include "convert/icon_conversion.h"
#include "convert/input_kind.h"
#include "formats/byte_source.h"

ConvertedIcon ConvertSavedPicture(ByteSource& file, InputKind kind, const ConvertOptions& options);
