// Settings by number, for code that knows no codec class. A setting is a field of its codec, bound
// to an id by the codec's constructor.
#pragma once

#include <cstdint>

namespace imaging {

enum OptionId : int {
    OptionJpegQuality = 10,
    OptionJpegProgressive = 11,
    OptionBitmapRLE = 12,
    OptionTargaRLE = 13,
    OptionDDSLoadedCubeMap = 14,
    OptionDDSLoadedVolume = 15,
    OptionDDSLoadedMipMapCount = 16,
    OptionDDSLoadedDepth = 17,
    OptionDDSSaveCubeMap = 18,
    OptionDDSSaveVolume = 19,
    OptionDDSSaveMipMapCount = 20,
    OptionDDSSaveDepth = 21,
    OptionPngPreFilter = 25,
    OptionPngCompressLevel = 26,
    OptionMngLossyCompression = 28,
    OptionMngLossyAlpha = 29,
    OptionMngPreFilter = 30,
    OptionMngCompressLevel = 31,
    OptionMngQuality = 32,
    OptionMngProgressive = 33,
    OptionJngLossyAlpha = 40,
    OptionJngPreFilter = 41,
    OptionJngCompressLevel = 42,
    OptionJngQuality = 43,
    OptionJngProgressive = 44,
    OptionPgmSaveBinary = 50,
    OptionPpmSaveBinary = 51,
    OptionJpeg2000Quality = 55,
    OptionGifLoadAnimated = 56,
    OptionJpeg2000LosslessCompression = 57,
    OptionTiffCompression = 65,
    OptionPsdSaveAsLayer = 70,

    OptionColorReductionMask = 128, ///< Applied to each channel on the way to Index8.
    OptionLoadFormat = 129,         ///< Unless 0, the TImageFormat that every loaded image is given.
    OptionSaveFormat = 130,         ///< Unless 0, the TImageFormat that an image is given before saving.
    OptionResampleFilter = 131,     ///< A Kernel. The resize operations take theirs as an argument.
};

using OptionValue = std::int32_t;

/// Any value but zero counts as true; this one is what the codecs store.
inline constexpr OptionValue OptionTrue = -1;
inline constexpr OptionValue OptionFalse = 0;
/// What GetOption answers for an id without a field.
inline constexpr OptionValue InvalidOption = -2147483647;

/// How a codec treats a setting that is out of range.
inline void ResetUnlessWithin(OptionValue& field, OptionValue least, OptionValue most, OptionValue fallback)
{
    if (field < least || field > most)
        field = fallback;
}

/// The first field keeps an id; a later one is refused. A bound field must live as long as the program.
bool RegisterOption(int id, OptionValue* field);
void RegisterCoreOptions();

/// The core's options are brought into range here, a codec's when it next saves.
bool SetOption(int id, OptionValue value);
OptionValue GetOption(int id);

/// Save and restore the values of all options, at most eight levels deep.
bool PushOptions();
bool PopOptions();

/// Takes back every change of an option that is made while it lives.
class ScopedOptions {
public:
    ScopedOptions();
    ~ScopedOptions();
    ScopedOptions(const ScopedOptions&) = delete;
    ScopedOptions& operator=(const ScopedOptions&) = delete;
};

} // namespace imaging
