// PNG and its two relatives. A JNG is a JPEG with an alpha channel; an MNG is a sequence of either.
#pragma once

#include "ImageLib/codecs/png/Chunks.h"
#include "ImageLib/core/FileFormat.h"

namespace imaging {

class TNetworkGraphicsFileFormat : public TImageFileFormat {
public:
    bool TestFormat(IOHandle handle) const override;
    TImageFormats GetSupportedFormats() const override;
    int LargestSide() const override;

    /// 0 to 4: that row filter. 5: Paeth for colour images, else none. 6: the best for each row.
    OptionValue PreFilter;
    OptionValue CompressLevel;
    /// Saves JNG frames instead of PNG frames. The settings below are for those.
    OptionValue LossyCompression = OptionFalse;
    OptionValue LossyAlpha = OptionFalse;
    OptionValue Quality;
    OptionValue Progressive = OptionFalse;

protected:
    TNetworkGraphicsFileFormat(FileKind kind, std::string_view name, std::string_view masks);

    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
    void ValidateOptions() override;

private:
    bool SavesJng() const;

    FileKind kind_;
};

class TPNGFileFormat : public TNetworkGraphicsFileFormat {
public:
    TPNGFileFormat();
};

class TMNGFileFormat : public TNetworkGraphicsFileFormat {
public:
    TMNGFileFormat();
};

class TJNGFileFormat : public TNetworkGraphicsFileFormat {
public:
    TJNGFileFormat();
};

} // namespace imaging
