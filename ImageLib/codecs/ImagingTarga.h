#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// Targa files have no signature, so the test of the content only asks for a plausible header.
class TTargaFileFormat : public TImageFileFormat {
public:
    TTargaFileFormat();

    bool TestFormat(IOHandle handle) const override;

    OptionValue UseRLE = OptionFalse;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
