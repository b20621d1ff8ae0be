#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// JP2 files and bare JPEG 2000 code streams, through OpenJPEG.
class TJpeg2000FileFormat : public TImageFileFormat {
public:
    static constexpr OptionValue DefaultQuality = 80;

    TJpeg2000FileFormat();

    bool TestFormat(IOHandle handle) const override;

    OptionValue Quality = DefaultQuality; ///< 1..100; not used for lossless compression.
    /// Leaves out the JP2 boxes. It has no option id.
    OptionValue CodeStreamOnly = OptionFalse;
    OptionValue LosslessCompression = OptionFalse;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
    void ValidateOptions() override;
};

} // namespace imaging
