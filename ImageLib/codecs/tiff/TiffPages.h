#pragma once

#include "ImageLib/codecs/tiff/TiffFile.h"
#include "ImageLib/core/ImageData.h"

namespace imaging {

/// Reads the current page. Rows that cannot be read stay zero; when none can, it answers false.
bool ReadTiffPage(TiffFile& file, TImageData& image);

/// Appends a page, with one of libtiff's compression codes.
bool WriteTiffPage(TiffFile& file, const TImageData& image, int compression);

} // namespace imaging
