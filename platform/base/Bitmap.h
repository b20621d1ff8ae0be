#pragma once

#include "platform/base/Bytes.h"

namespace platform {

/// `pfDevice` and `pfCustom` promise no layout; here they have that of `pf32bit`.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

/// In the order of a 32-bit pixel's bytes.
struct Color {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    std::uint8_t A = 255;

    bool operator==(const Color&) const = default;
};

constexpr Color Rgb(int red, int green, int blue)
{
    return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(red)};
}

inline constexpr Color Black = Rgb(0, 0, 0);
inline constexpr Color White = Rgb(255, 255, 255);

using Palette = std::vector<Color>;

Palette BlackWhitePalette();
Palette SixteenColorPalette();
/// A cube of six levels a channel, 24 grays, and the sixteen colours.
Palette CubePalette();

int BitsPerPixel(TPixelFormat format);
/// The bytes of a row, which is padded to a multiple of four.
std::size_t PaddedRowSize(int width, TPixelFormat format);

/// A device-independent bitmap with its rows from the top down. Only 32 bits have alpha.
class Bitmap {
public:
    Bitmap() = default;
    /// All bytes are zero. An indexed format starts with the standard palette of its size.
    Bitmap(int width, int height, TPixelFormat format);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return bits_.empty(); }
    TPixelFormat PixelFormat() const { return format_; }
    /// Keeps the picture, as far as the format can hold it.
    void SetPixelFormat(TPixelFormat format);

    /// How many colours the pixels can index; 0 when they hold their colour themselves.
    std::size_t PaletteCapacity() const;
    const Palette& Colors() const { return palette_; }
    /// What exceeds the capacity is dropped. An index without an entry shows black.
    void SetColors(Palette palette);

    /// All rows, with their padding.
    ByteView Bits() const { return bits_; }

    // Coordinates are not checked.
    ByteSpan Row(int y) { return ByteSpan(bits_).subspan(y * rowSize_, rowSize_); }
    ByteView Row(int y) const { return Bits().subspan(y * rowSize_, rowSize_); }
    Color Pixel(int x, int y) const { return ColorOf(Value(x, y)); }
    /// An indexed bitmap takes its nearest colour.
    void SetPixel(int x, int y, Color color) { SetValue(x, y, ValueOf(color)); }

    void Fill(Color color);
    /// Takes the colours of a bitmap of the same size.
    void CopyPixels(const Bitmap& source);
    /// A copy of a bitmap that is not empty, with pixels repeated or dropped.
    Bitmap Stretched(int width, int height) const;

    /// The colour that stands for the background: that of the bottom-left pixel.
    Color TransparentColor() const;

    bool operator==(const Bitmap&) const = default;

private:
    // A value is a pixel as it is stored: an index, or packed channels.
    std::uint32_t Value(int x, int y) const;
    void SetValue(int x, int y, std::uint32_t value);
    Color ColorOf(std::uint32_t value) const;
    std::uint32_t ValueOf(Color color) const;

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = TPixelFormat::pfDevice;
    std::size_t rowSize_ = 0;
    Palette palette_;
    Bytes bits_;
};

} // namespace platform
