#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// Reads Paintbrush files of 1, 2, 4 and 8 bits a plane.
class TPCXFileFormat : public TImageFileFormat {
public:
    TPCXFileFormat();

    bool TestFormat(IOHandle handle) const override;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
};

} // namespace imaging
