#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// The device-independent bitmaps of Windows and OS/2.
class TBitmapFileFormat : public TImageFileFormat {
public:
    TBitmapFileFormat();

    bool TestFormat(IOHandle handle) const override;

    /// For Index8 images.
    OptionValue UseRLE = OptionTrue;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
