#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

class TGIFFileFormat : public TImageFileFormat {
public:
    TGIFFileFormat();

    bool TestFormat(IOHandle handle) const override;

    /// Loads what a viewer shows at each frame, in A8R8G8B8, rather than the Index8 frames themselves.
    OptionValue LoadAnimated = OptionTrue;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
