#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// The values of OptionTiffCompression. Images that JPEG cannot hold get LZW instead.
enum TiffCompression : OptionValue { TiffUncompressed, TiffLzw, TiffPackBits, TiffDeflate, TiffJpeg };

/// Every page is an image. The orientation tag is not applied.
class TTiffFileFormat : public TImageFileFormat {
public:
    TTiffFileFormat();

    bool TestFormat(IOHandle handle) const override;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
    void ValidateOptions() override;

private:
    OptionValue compression_ = TiffLzw;
};

} // namespace imaging
