/*
 * Unpacks and packs the byte pairs of run-length coded bitmaps. One template decodes both depths:
 * it takes pairs off the front of the data and writes one palette index per byte into the rows,
 * until the rows or the data run out or an end code comes. Encoding handles 8-bit indices alone;
 * it codes a row at a time, closes it with an end-of-line code and ends the whole with an
 * end-of-bitmap code.
 */
#include "ImageLib/codecs/bmp/BitmapRle.h"

#include "ImageLib/core/ImagingError.h"

namespace imaging {
namespace {

/// A count of zero escapes; the byte after it is one of these, or else the length of a literal.
enum Escape : std::uint8_t { EndOfLine, EndOfBitmap, Delta, ShortestLiteral };

constexpr std::size_t LongestRun = 255;

template <int Bits>
void DecodeRuns(ByteView data, bool topDown, TImageData& image)
{
    constexpr std::size_t PerByte = 8 / Bits;
    // At 4 bits the even pixels are in the high half: 0x5A gives 5, then 10.
    const auto fieldOf = [](std::uint8_t byte, std::size_t pixel) {
        return static_cast<std::uint8_t>(Bits == 8 ? byte : pixel % 2 ? byte & 0x0F : byte >> 4);
    };
    const auto take = [&](std::size_t count) {
        const ByteView taken = data.first(std::min(count, data.size()));
        data = data.subspan(taken.size());
        return taken;
    };

    std::int64_t x = 0;
    std::int64_t y = 0;
    const auto put = [&](std::size_t count, auto byteOf) {
        // A full row leaves x at Width, where further runs write nothing. A delta can carry x past
        // it, and the subspan below would then be out of range.
        if (x > image.Width)
            RaiseImagingError("A run of the bitmap starts beyond its row.");
        const ByteSpan rest = image.Row(static_cast<int>(topDown ? y : image.Height - 1 - y)).subspan(x);
        for (std::size_t i = 0; i < std::min(count, rest.size()); ++i, ++x)
            rest[i] = fieldOf(byteOf(i), i);
    };

    while (y < image.Height && data.size() >= 2) {
        const ByteView pair = take(2);
        const std::uint8_t value = pair[1];
        if (pair[0] > 0) {
            put(pair[0], [=](std::size_t) { return value; });
        } else if (value >= ShortestLiteral) {
            // Literals are padded to an even number of bytes: 5 pixels of 4 bits fill 3 bytes and
            // take up 4.
            const std::size_t size = (value + PerByte - 1) / PerByte;
            const ByteView literal = take(size + size % 2);
            // A literal cut short by the end of the data gives just the pixels that its bytes
            // hold.
            put(std::min<std::size_t>(value, literal.size() * PerByte),
                [=](std::size_t i) { return literal[i / PerByte]; });
        } else if (value == EndOfLine) {
            x = 0;
            ++y;
        } else if (value == Delta && data.size() >= 2) {
            x += take(1)[0];
            y += take(1)[0];
        } else {
            break;
        }
    }
}

void EncodeRow(ByteView row, Bytes& out)
{
    while (!row.empty()) {
        const std::size_t most = std::min(row.size(), LongestRun);
        std::size_t run = 1;
        while (run < most && row[run] == row[0])
            ++run;
        // Counts the pixels before the next equal pair: 1 2 3 4 4 gives a literal of 3, and 7 7
        // gives 0. Counts below 3 would be read as escapes, so those pixels go out as runs.
        std::size_t literal = 0;
        while (literal < most && (literal + 1 == row.size() || row[literal + 1] != row[literal]))
            ++literal;

        if (literal < ShortestLiteral) {
            out.insert(out.end(), {static_cast<std::uint8_t>(run), row[0]});
            row = row.subspan(run);
        } else {
            out.insert(out.end(), {0, static_cast<std::uint8_t>(literal)});
            platform::Append(out, row.first(literal));
            if (literal % 2)
                out.push_back(0);
            row = row.subspan(literal);
        }
    }
    out.insert(out.end(), {0, EndOfLine});
}

} // namespace

void DecodeBitmapRLE8(ByteView data, bool topDown, TImageData& image)
{
    DecodeRuns<8>(data, topDown, image);
}

void DecodeBitmapRLE4(ByteView data, bool topDown, TImageData& image)
{
    DecodeRuns<4>(data, topDown, image);
}

Bytes EncodeBitmapRLE8(const TImageData& image)
{
    Bytes out;
    for (int y = image.Height - 1; y >= 0; --y)
        EncodeRow(image.Row(y), out);
    out.insert(out.end(), {0, EndOfBitmap});
    return out;
}

} // namespace imaging
