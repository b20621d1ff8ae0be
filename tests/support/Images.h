// Making and comparing images, and exchanging them with ImageMagick as raw pixels.
#pragma once

#include "ImageLib/core/Imaging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace support {

using imaging::TImageData;
using imaging::TImageFormat;

/// The bytes are the first of the pixel data; the rest is zero.
TImageData ImageOfBytes(int width, int height, TImageFormat format, const platform::Bytes& bytes);
/// An A8R8G8B8 image.
TImageData ImageOfColors(int width, int height, const std::vector<imaging::TColor32>& colors);

/// Smooth, so that it survives lossy coding, and different in every channel and under every mirroring.
TImageData GradientImage(int width, int height, TImageFormat format = TImageFormat::R8G8B8);
/// The same noise for the same arguments.
TImageData NoiseImage(int width, int height, TImageFormat format = TImageFormat::A8R8G8B8);

platform::Bytes BytesOf(const TImageData& image);
/// The pixels as they are after a conversion to A8R8G8B8.
std::vector<imaging::TColor32> ColorsOf(const TImageData& image);

/// Compares the sizes, and the pixels as A8R8G8B8 with a tolerance in each channel.
testing::AssertionResult SamePixels(const TImageData& actual, const TImageData& expected, int tolerance = 0);

/// Through the codec of that extension. A false answer throws, as a failure does.
imaging::TDynImageDataArray DecodeAll(std::string_view extension, platform::ByteView content);
TImageData Decode(std::string_view extension, platform::ByteView content);
platform::Bytes Encode(std::string_view extension, const TImageData& image);

/// Through the codec that the content, or the name, asks for. A false answer throws.
TImageData LoadWithCodec(const std::filesystem::path& file);
void SaveWithCodec(const std::filesystem::path& file, const TImageData& image);

/// One frame of the file as ImageMagick sees it, in A8R8G8B8.
TImageData ReadWithMagick(const std::filesystem::path& file, int frame = 0);
/// Has ImageMagick write the image in the format that the name asks for.
void WriteWithMagick(const std::filesystem::path& file, const TImageData& image,
                     const std::vector<std::string>& options = {});

} // namespace support
