#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// TIFF files, through libtiff; every directory is one image.
class TTiffFileFormat : public TImageFileFormat {
public:
    TTiffFileFormat();

    bool TestFormat(IOHandle handle) const override;

    /// 0 none, 1 LZW, 2 PackBits, 3 Deflate, 4 JPEG where the pixel format allows it and else LZW.
    OptionValue Compression = 1;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
    void ValidateOptions() override;
};

} // namespace imaging
