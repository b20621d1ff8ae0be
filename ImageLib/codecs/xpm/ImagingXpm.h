#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// Reads pixmaps that are written as C source text.
class TXPMFileFormat : public TImageFileFormat {
public:
    TXPMFileFormat();

    bool TestFormat(IOHandle handle) const override;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
};

} // namespace imaging
