/*
 * Declares the JPEG format, whose public options bear on saving only.
 */
#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// JPEG without its metadata, which is the metadata library's business.
class TJpegFileFormat : public TImageFileFormat {
public:
    TJpegFileFormat();

    bool TestFormat(IOHandle handle) const override;

    // From 1 to 100; ValidateOptions puts the default in place of anything else.
    OptionValue Quality;
    OptionValue Progressive = OptionFalse;

protected:
    // Adds a single image, so onlyFirst changes nothing.
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
    void ValidateOptions() override;
};

} // namespace imaging
