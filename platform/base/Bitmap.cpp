/*
 * Stores pixels as packed rows in one of several formats and converts between them. Value and
 * SetValue move raw numbers in and out of the bytes, while ColorOf and ValueOf translate those
 * numbers to and from colors; for formats of up to 8 bits the number is an index into the palette.
 * Conversion between formats goes through colors, but stretching copies raw numbers and so keeps
 * the palette and every index as they are.
 */
#include "platform/base/Bitmap.h"

#include "platform/base/Checked.h"

namespace platform {
namespace {

using enum TPixelFormat;

int Widened(std::uint32_t value, int shift, int bits)
{
    // Scales so that the largest field value becomes 255: for 5 bits, 31 gives 255 and 16 gives 16
    // * 255 / 31 = 131.
    const std::uint32_t largest = (1u << bits) - 1;
    return static_cast<int>((value >> shift & largest) * 255 / largest);
}

std::uint32_t NearestIndex(const Palette& palette, Color color)
{
    const auto distance = [color](Color entry) {
        return std::abs(entry.R - color.R) + std::abs(entry.G - color.G) + std::abs(entry.B - color.B);
    };
    // On a tie the lowest index wins, and alpha plays no part. An empty palette gives 0.
    return std::ranges::min_element(palette, {}, distance) - palette.begin();
}

Palette StandardPalette(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return BlackWhitePalette();
    case pf4bit:
        return SixteenColorPalette();
    case pf8bit:
        return CubePalette();
    default:
        return {};
    }
}

} // namespace

Palette BlackWhitePalette()
{
    return {Black, White};
}

Palette SixteenColorPalette()
{
    return {Black,
            Rgb(128, 0, 0),
            Rgb(0, 128, 0),
            Rgb(128, 128, 0),
            Rgb(0, 0, 128),
            Rgb(128, 0, 128),
            Rgb(0, 128, 128),
            Rgb(192, 192, 192),
            Rgb(128, 128, 128),
            Rgb(255, 0, 0),
            Rgb(0, 255, 0),
            Rgb(255, 255, 0),
            Rgb(0, 0, 255),
            Rgb(255, 0, 255),
            Rgb(0, 255, 255),
            White};
}

Palette CubePalette()
{
    constexpr int Levels = 6;
    constexpr int Step = 255 / (Levels - 1);
    Palette palette;
    // Red changes slowest and blue fastest: entry 100 has levels 2, 4 and 4, which is Rgb(102,
    // 204, 204).
    for (int i = 0; i < Levels * Levels * Levels; ++i)
        palette.push_back(Rgb(i / Levels / Levels * Step, i / Levels % Levels * Step, i % Levels * Step));
    for (int gray = 10; gray <= 240; gray += 10)
        palette.push_back(Rgb(gray, gray, gray));
    // 216 cube colors, 24 grays and these 16 make 256, exactly what 8 bits can index.
    std::ranges::copy(SixteenColorPalette(), std::back_inserter(palette));
    return palette;
}

int BitsPerPixel(TPixelFormat format)
{
    // Indexed by the enumerator's value, so the entries must keep the order of TPixelFormat; at()
    // throws for a value beyond them.
    constexpr std::array Bits{32, 1, 4, 8, 16, 16, 24, 32, 32};
    return Bits.at(static_cast<std::size_t>(format));
}

std::size_t PaddedRowSize(int width, TPixelFormat format)
{
    // Rounds a row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, which take 8 units
    // or 32 bytes.
    return (CheckedProduct<std::size_t>(width, BitsPerPixel(format)) + 31) / 32 * 4;
}

// The size of bits_ is worked out from rowSize_, so rowSize_ must be declared ahead of it in the
// class.
Bitmap::Bitmap(int width, int height, TPixelFormat format)
    : width_(width), height_(height), format_(format), rowSize_(PaddedRowSize(width, format)),
      palette_(StandardPalette(format)),
      bits_(CheckedProduct<std::size_t>(rowSize_, CheckedCast<unsigned>(height)))
{
}

void Bitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == format_)
        return;
    Bitmap converted(width_, height_, format);
    // A palette that fits is carried over, so going from 4 to 8 bits keeps its colors exactly.
    // Otherwise the new format's standard palette stays and each pixel takes the nearest entry.
    if (!palette_.empty() && PaletteCapacity() <= converted.PaletteCapacity())
        converted.SetColors(palette_);
    converted.CopyPixels(*this);
    *this = std::move(converted);
}

std::size_t Bitmap::PaletteCapacity() const
{
    const int bits = BitsPerPixel(format_);
    return bits <= 8 ? std::size_t{1} << bits : 0;
}

void Bitmap::SetColors(Palette palette)
{
    palette_ = std::move(palette);
    // This only ever shortens the palette. Pixels are left alone, and an index past the end reads
    // as Black.
    palette_.resize(std::min(palette_.size(), PaletteCapacity()));
    for (Color& color : palette_)
        color.A = Black.A;
}

void Bitmap::Fill(Color color)
{
    // Translated once, since for a palette format this searches the whole palette.
    const std::uint32_t value = ValueOf(color);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetValue(x, y, value);
}

void Bitmap::CopyPixels(const Bitmap& source)
{
    Require(source.width_ == width_ && source.height_ == height_, "the bitmaps must have the same size");
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetPixel(x, y, source.Pixel(x, y));
}

Bitmap Bitmap::Stretched(int width, int height) const
{
    Require(!Empty(), "the bitmap must not be empty");
    if (width == width_ && height == height_)
        return *this;
    const auto scaled = [](std::int64_t position, int from, int to) {
        // Rounds down, so the result stays below `to`: widening from 4 to 8 pixels, x = 5 reads
        // column 5 * 4 / 8 = 2. The 64-bit position keeps the product from overflowing.
        return static_cast<int>(position * to / from);
    };
    Bitmap stretched(width, height, format_);
    stretched.palette_ = palette_;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            stretched.SetValue(x, y, Value(scaled(x, width, width_), scaled(y, height, height_)));
    return stretched;
}

Color Bitmap::TransparentColor() const
{
    return Empty() ? Black : Pixel(0, height_ - 1);
}

std::uint32_t Bitmap::Value(int x, int y) const
{
    const int bits = BitsPerPixel(format_);
    const std::size_t bit = static_cast<std::size_t>(x) * bits;
    const std::uint8_t* pixel = &Row(y)[bit / 8];
    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 is shifted down by 4 and x = 1
    // by 0.
    if (bits < 8)
        return *pixel >> (8 - bits - bit % 8) & ((1u << bits) - 1);
    std::uint32_t value = 0;
    // Bytes are stored lowest first, whatever the byte order of the machine.
    for (int i = 0; i < bits / 8; ++i)
        value |= std::uint32_t{pixel[i]} << 8 * i;
    return value;
}

void Bitmap::SetValue(int x, int y, std::uint32_t value)
{
    const int bits = BitsPerPixel(format_);
    const std::size_t bit = static_cast<std::size_t>(x) * bits;
    std::uint8_t* pixel = &Row(y)[bit / 8];
    // XOR with the difference between old and new changes this pixel's bits and leaves its
    // neighbors in the byte alone. The value must fit in the format's bits, or it would spill into
    // them.
    if (bits < 8)
        *pixel ^= (Value(x, y) ^ value) << (8 - bits - bit % 8);
    for (int i = 0; i < bits / 8; ++i)
        pixel[i] = static_cast<std::uint8_t>(value >> 8 * i);
}

Color Bitmap::ColorOf(std::uint32_t value) const
{
    switch (format_) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
        return value < palette_.size() ? palette_[value] : Black;
    case pf15bit:
        return Rgb(Widened(value, 10, 5), Widened(value, 5, 5), Widened(value, 0, 5));
    case pf16bit:
        return Rgb(Widened(value, 11, 5), Widened(value, 5, 6), Widened(value, 0, 5));
    case pf24bit:
        // The three stored bytes leave the top byte zero, and the bits of Black fill it in.
        return std::bit_cast<Color>(value | std::bit_cast<std::uint32_t>(Black));
    default:
        return std::bit_cast<Color>(value);
    }
}

std::uint32_t Bitmap::ValueOf(Color color) const
{
    switch (format_) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
        return NearestIndex(palette_, color);
    case pf15bit:
        // Dropping the low bits undoes the widening in ColorOf: 131 >> 3 is 16 again, so a stored
        // value survives the round trip.
        return color.R >> 3 << 10 | color.G >> 3 << 5 | color.B >> 3;
    case pf16bit:
        return color.R >> 3 << 11 | color.G >> 2 << 5 | color.B >> 3;
    default:
        // For 24 bits the value still carries a fourth byte, which SetValue does not write.
        return std::bit_cast<std::uint32_t>(color);
    }
}

} // namespace platform
