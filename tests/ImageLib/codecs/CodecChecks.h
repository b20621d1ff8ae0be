// What the tests of several codecs do alike.
#pragma once

#include "tests/support/Images.h"

namespace support {

using Colors = std::vector<imaging::TColor32>;
using Arguments = std::vector<std::string>;

Colors ColorsIn(std::string_view extension, std::string_view content);

/// How far the pixels lie apart as A8R8G8B8.
struct ColorDistance {
    double Mean; ///< Over red, green and blue.
    int Most;    ///< Of red, green and blue.
    int MostOfAlpha;
};
/// The sizes must agree.
ColorDistance DistanceOf(const TImageData& actual, const TImageData& expected);
void PrintTo(const ColorDistance& distance, std::ostream* out);

/// Noise, with runs longer than any packet. A palette is opaque.
TImageData NoiseWithRuns(TImageFormat format);

/// Saves an image of each format, which ImageMagick must read and which must load unchanged.
void ExpectMagickReads(const std::string& extension, std::initializer_list<TImageFormat> formats);

/// Has ImageMagick write a file with each set of options, which must load as ImageMagick reads it.
void ExpectReadsMagick(const std::string& extension, std::initializer_list<Arguments> optionSets);

/// Each command turns a pixel map of four colours into a file, which must load as those colours.
void ExpectReadsNetpbm(std::initializer_list<Arguments> commands);

void ExpectRefused(std::string_view extension, std::initializer_list<std::string> contents);

} // namespace support
