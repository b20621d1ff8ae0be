// Bitmaps that load and save through the codecs.
#pragma once

#include "ImageLib/core/FileFormat.h"
#include "ImageLib/graphics/ImagingClasses.h"
#include "platform/base/Picture.h"

namespace imaging {

/// Loads every registered format, and saves as BMP. A load or a save that does not come about throws.
class TImagingGraphic : public platform::Graphic {
public:
    TImagingGraphic();

    void LoadFromStream(platform::Stream& stream) override { LoadDataFromStream(stream); }
    void SaveToStream(platform::Stream& stream) override;

    void Assign(const TBaseImage& source);
    void AssignTo(TSingleImage& target);

protected:
    virtual void LoadDataFromStream(platform::Stream& stream);
};

/// Saves in one format, with settings of its own that start as those of the codec.
class TImagingGraphicForSave : public TImagingGraphic {
public:
    void SaveToStream(platform::Stream& stream) override { SaveDataToStream(stream); }
    const TImageFileFormat& GetFileFormat() const { return *fileFormat_; }

    std::string DefaultFileExt;
    TImageFormat SavingFormat = TImageFormat::Unknown; ///< `Unknown` keeps the bitmap's own.

protected:
    explicit TImagingGraphicForSave(TImageFileFormat* fileFormat);

    virtual void SaveDataToStream(platform::Stream& stream);
    /// The options hold for this save only.
    void SaveWith(std::initializer_list<std::pair<OptionId, OptionValue>> options, platform::Stream& stream);

private:
    const TImageFileFormat* fileFormat_;
};

class TImagingBitmap : public TImagingGraphicForSave {
public:
    TImagingBitmap();
    void SaveToStream(platform::Stream& stream) override;

    bool UseRLE = GetOption(OptionBitmapRLE) != OptionFalse;
};

class TImagingPNG : public TImagingGraphicForSave {
public:
    TImagingPNG();
    void SaveToStream(platform::Stream& stream) override;

    OptionValue PreFilter = GetOption(OptionPngPreFilter);
    OptionValue CompressLevel = GetOption(OptionPngCompressLevel);
};

class TImagingGIF : public TImagingGraphicForSave {
public:
    TImagingGIF();
};

class TImagingTarga : public TImagingGraphicForSave {
public:
    TImagingTarga();
    void SaveToStream(platform::Stream& stream) override;

    bool UseRLE = GetOption(OptionTargaRLE) != OptionFalse;
};

enum class TDDSCompression : std::uint8_t { None, DXT1, DXT3, DXT5 };

class TImagingDDS : public TImagingGraphicForSave {
public:
    TImagingDDS();
    void SaveToStream(platform::Stream& stream) override;

    TDDSCompression DDSCompression = TDDSCompression::None;
};

class TImagingMNG : public TImagingGraphicForSave {
public:
    TImagingMNG();
    void SaveToStream(platform::Stream& stream) override;

    bool LossyCompression = GetOption(OptionMngLossyCompression) != OptionFalse;
    bool LossyAlpha = GetOption(OptionMngLossyAlpha) != OptionFalse;
    OptionValue PreFilter = GetOption(OptionMngPreFilter);
    OptionValue CompressLevel = GetOption(OptionMngCompressLevel);
    OptionValue Quality = GetOption(OptionMngQuality);
    bool Progressive = GetOption(OptionMngProgressive) != OptionFalse;
};

class TImagingJNG : public TImagingGraphicForSave {
public:
    TImagingJNG();
    void SaveToStream(platform::Stream& stream) override;

    bool LossyAlpha = GetOption(OptionJngLossyAlpha) != OptionFalse;
    OptionValue PreFilter = GetOption(OptionJngPreFilter);
    OptionValue CompressLevel = GetOption(OptionJngCompressLevel);
    OptionValue Quality = GetOption(OptionJngQuality);
    bool Progressive = GetOption(OptionJngProgressive) != OptionFalse;
};

/// Makes the classes known as picture formats. The codecs must be registered.
void RegisterGraphicClasses();

} // namespace imaging
