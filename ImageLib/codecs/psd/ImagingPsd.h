#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// Reads the merged image of a document, and writes documents of one image.
class TPSDFileFormat : public TImageFileFormat {
public:
    TPSDFileFormat();

    bool TestFormat(IOHandle handle) const override;

    OptionValue SaveAsLayer = OptionTrue; ///< Repeats the image as a layer.

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
