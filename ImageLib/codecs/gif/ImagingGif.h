#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// GIF files; every frame is one image.
class TGIFFileFormat : public TImageFileFormat {
public:
    TGIFFileFormat();

    bool TestFormat(IOHandle handle) const override;

    /// Whether frames load as the A8R8G8B8 pictures that a viewer shows, not as they are stored.
    OptionValue LoadAnimated = OptionTrue;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
