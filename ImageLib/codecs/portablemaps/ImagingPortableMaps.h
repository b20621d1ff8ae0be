// The five codecs of the portable map family, which share one reader and one writer.
#pragma once

#include "ImageLib/core/FileFormat.h"

namespace imaging {

class TPortableMapFileFormat : public TImageFileFormat {
public:
    bool TestFormat(IOHandle handle) const override;

    OptionValue SaveBinary = OptionTrue; ///< Only gray maps and pixel maps have a plain form to save.

protected:
    /// The identifiers are the characters that may follow the "P" at the start of a file.
    TPortableMapFileFormat(std::string_view name, std::string_view masks, std::string_view identifiers,
                           std::initializer_list<TImageFormat> supportedFormats);

    bool LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst) override;
    bool SaveImages(IOHandle handle, ImageSpan images, int index) override;

private:
    std::string identifiers_; ///< Plain then binary; for float maps, colour then gray.
};

class TPBMFileFormat : public TPortableMapFileFormat {
public:
    TPBMFileFormat();
};

class TPGMFileFormat : public TPortableMapFileFormat {
public:
    TPGMFileFormat();

protected:
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

class TPPMFileFormat : public TPortableMapFileFormat {
public:
    TPPMFileFormat();

protected:
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

class TPAMFileFormat : public TPortableMapFileFormat {
public:
    TPAMFileFormat();

protected:
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

class TPFMFileFormat : public TPortableMapFileFormat {
public:
    TPFMFileFormat();

protected:
    void ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const override;
};

} // namespace imaging
