#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// Windows and OS/2 bitmap files.
class TBitmapFileFormat : public TImageFileFormat {
public:
    TBitmapFileFormat();

    bool TestFormat(IOHandle handle) const override;

    /// Whether Index8 images are saved with RLE8.
    OptionValue UseRLE = OptionTrue;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
