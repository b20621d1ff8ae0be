#pragma once

#include "ImageLib/codecs/dds/DdsHeader.h"
#include "ImageLib/core/FileFormat.h"

namespace imaging {

/// DirectDraw Surface files. Every mipmap level, cube face and volume slice is one image, in the
/// order of the file. Compressed blocks stay compressed, and their image has the size that the file
/// states even where that ends inside a block.
class TDDSFileFormat : public TImageFileFormat {
public:
    TDDSFileFormat();

    bool TestFormat(IOHandle handle) const override;

    // What the last loaded file was. A depth counts the faces of a cube map or the slices of a volume.
    OptionValue LoadedCubeMap = OptionFalse;
    OptionValue LoadedVolume = OptionFalse;
    OptionValue LoadedMipMapCount = 0;
    OptionValue LoadedDepth = 0;

    // Too few images for the cube map or volume that these ask for are saved as a plain mipmap chain.
    OptionValue SaveCubeMap = OptionFalse;
    OptionValue SaveVolume = OptionFalse;
    OptionValue SaveMipMapCount = 1;
    OptionValue SaveDepth = 1;

protected:
    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
    void ValidateOptions() override;

private:
    void ReportLoaded(const dds::TextureLayout& layout);
    dds::TextureLayout LayoutToSave(dds::Extent top, int imageCount) const;
};

} // namespace imaging
