// The vocabulary of the imaging library: pixel formats, colours and rectangles.
#pragma once

#include "platform/base/Bytes.h"
#include "platform/base/Checked.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace imaging {

static_assert(std::endian::native == std::endian::little, "pixels lie in memory in little-endian order");

using platform::Bytes;
using platform::ByteSpan;
using platform::ByteView;
using platform::CheckedCast;
using platform::CheckedProduct;
using platform::CheckedSum;
using platform::Require;

/// A name lists the channels from the most significant bits down, so in memory A8R8G8B8 is the
/// bytes blue, green, red, alpha. X stands for bits that are ignored, F for floating point.
enum class TImageFormat : std::int32_t {
    Unknown = 0,
    Default = 1,

    Index8 = 10,

    Gray8 = 40,
    A8Gray8,
    Gray16,
    Gray32,
    Gray64,
    A16Gray16,

    X5R1G1B1 = 80,
    R3G3B2,
    R5G6B5,
    A1R5G5B5,
    A4R4G4B4,
    X1R5G5B5,
    X4R4G4B4,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R16G16B16,
    A16R16G16B16,
    B16G16R16,
    A16B16G16R16,

    R32F = 170,
    A32R32G32B32F,
    A32B32G32R32F,
    R16F,
    A16R16G16B16F,
    A16B16G16R16F,

    DXT1 = 220,
    DXT3,
    DXT5,
    BTC,
    ATI1N,
    ATI2N,
};

inline constexpr TImageFormat DefaultImageFormat = TImageFormat::A8R8G8B8;
inline constexpr std::size_t FormatNumberCount = static_cast<std::size_t>(TImageFormat::ATI2N) + 1;

/// The number is the channel's place in a colour record.
enum class Channel { Blue, Green, Red, Alpha };

inline constexpr std::array AllChannels{Channel::Blue, Channel::Green, Channel::Red, Channel::Alpha};

constexpr bool IsChannel(Channel channel)
{
    return channel >= Channel::Blue && channel <= Channel::Alpha;
}

template <class T>
struct ColorRec {
    T B, G, R, A;

    constexpr T& operator[](Channel channel) { return this->*MemberOf(channel); }
    constexpr T operator[](Channel channel) const { return this->*MemberOf(channel); }
    bool operator==(const ColorRec&) const = default;

    /// The colour with `convert` applied to each channel.
    template <class Convert>
    constexpr auto Map(Convert convert) const
    {
        return ColorRec<decltype(convert(B))>{convert(B), convert(G), convert(R), convert(A)};
    }

private:
    static constexpr T ColorRec::*MemberOf(Channel channel)
    {
        return std::array{&ColorRec::B, &ColorRec::G, &ColorRec::R, &ColorRec::A}[static_cast<int>(channel)];
    }
};

/// 0xAARRGGBB.
using TColor32 = std::uint32_t;
using TColor32Rec = ColorRec<std::uint8_t>;
using TColor64Rec = ColorRec<std::uint16_t>;
/// Nominally 0..1.
using TColorFPRec = ColorRec<float>;

using PaletteView = std::span<const TColor32Rec>;
using PaletteSpan = std::span<TColor32Rec>;

inline constexpr std::uint8_t Opaque = 255;
inline constexpr TColor32Rec OpaqueBlack{0, 0, 0, Opaque};

constexpr TColor32 ToColor32(TColor32Rec color)
{
    return std::bit_cast<TColor32>(color);
}

constexpr TColor32Rec ToColor32Rec(TColor32 color)
{
    return std::bit_cast<TColor32Rec>(color);
}

struct Point {
    int X = 0;
    int Y = 0;

    bool operator==(const Point&) const = default;
};

/// A rectangle by its corner and size.
struct Region {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const Region&) const = default;
};

/// A rectangle by its edges; right and bottom lie outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TRect&) const = default;
};

/// Rounds to the nearest integer, ties to even, within the range of an unsigned sample. NaN gives 0.
template <std::unsigned_integral Sample>
Sample RoundAndClamp(double value)
{
    constexpr Sample Most = std::numeric_limits<Sample>::max();
    if (value >= Most)
        return Most;
    return value > 0 ? static_cast<Sample>(std::lrint(value)) : 0;
}

} // namespace imaging
