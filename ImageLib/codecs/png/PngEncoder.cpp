/*
 * Codes an image as a PNG frame that is not interlaced. The header comes from the pixel format and
 * then guides the filter choice and the byte order of the rows, which are filtered and deflated
 * one at a time. A palette is split into colours and alpha values. Colour profiles are packed
 * separately, in the layout that ReadColorProfile takes apart.
 */
#include "ImageLib/codecs/png/PngEncoder.h"

#include "ImageLib/codecs/png/PngRows.h"
#include "ImageLib/codecs/png/Zlib.h"
#include "ImageLib/core/IccProfile.h"
#include "ImageLib/pixels/Rows.h"

#include <optional>

namespace imaging {
namespace {

PngHeader HeaderOf(const TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    // A16Gray16 gives depth 16 and type 4, A8R8G8B8 depth 8 and type 6. Compression, filter and
    // interlacing stay 0.
    return {.Width = image.Width,
            .Height = image.Height,
            .BitDepth = static_cast<std::uint8_t>(8 * BytesPerChannel(info)),
            .ColorType = static_cast<std::uint8_t>((info.IsIndexed ? UsesPalette : 0) |
                                                   (info.HasGrayChannel ? 0 : UsesColor) |
                                                   (info.HasAlphaChannel ? UsesAlpha : 0))};
}

/// Nothing when each row is to have its own.
std::optional<RowFilter> FixedFilter(int mode, const PngHeader& header)
{
    // Palette indices are not amounts, so differences between neighbours seldom compress better;
    // they stay unfiltered.
    if (mode == PngSettings::Adaptive)
        return header.ColorType & UsesPalette ? std::optional(RowFilter::None) : std::nullopt;
    if (mode == PngSettings::PaethForColor)
        return header.IsTrueColor() ? RowFilter::Paeth : RowFilter::None;
    return static_cast<RowFilter>(mode);
}

Bytes EncodePNGData(const PngHeader& header, const TImageData& image, PngSettings settings)
{
    const std::optional<RowFilter> fixed = FixedFilter(settings.FilterMode, header);
    RowPair rows(image.RowSize(), image.Info().BytesPerPixel);
    // One byte for the row's filter, then the filtered row. The span below is a view into this
    // buffer, so filtering fills the line in place.
    PixelBuffer line(1 + image.RowSize());
    const ByteSpan filtered = ByteSpan(line).subspan(1);

    Deflater deflater(settings.Level);
    for (int y = 0; y < image.Height; ++y, rows.Advance()) {
        // Works on a copy: the image keeps its byte order, and the pair keeps the unfiltered row
        // for filtering the next one.
        std::ranges::copy(image.Row(y), rows.Current().begin());
        ExchangeByteOrder(rows.Current(), header, image.Info());
        if (fixed)
            rows.FilterRow(*fixed, filtered);
        // In adaptive mode this call also fills the line, so it must come before the write.
        line[0] = static_cast<std::uint8_t>(fixed ? *fixed : rows.FilterRowAdaptive(filtered));
        deflater.Write(line);
    }
    return deflater.Finish();
}

void BuildPaletteChunks(PaletteView palette, TFrameInfo& frame)
{
    for (const TColor32Rec entry : palette) {
        platform::Append(frame.Palette, std::array{entry.R, entry.G, entry.B});
        frame.Transparency.push_back(entry.A);
    }
    // With every entry opaque the alpha values say nothing, and the frame goes without them.
    if (std::ranges::count(frame.Transparency, Opaque) == std::ssize(palette))
        frame.Transparency.clear();
}

} // namespace

TFrameInfo EncodePNGFrame(const TImageData& image, PngSettings settings)
{
    TFrameInfo frame{.IHDR = HeaderOf(image)};
    frame.IDAT = EncodePNGData(frame.IHDR, image, settings);
    BuildPaletteChunks(PaletteView(image.Palette).first(image.Info().PaletteEntries), frame);
    return frame;
}

Bytes ColorProfileChunk(ByteView profile, PngSettings settings)
{
    constexpr std::string_view UnnamedProfile = "ICC profile";
    constexpr std::uint8_t Deflate = 0;
    if (profile.empty())
        return {};
    const std::string description = IccProfileDescription(profile);
    Bytes chunk;
    platform::Append(chunk, platform::AsBytes(description.empty() ? UnnamedProfile : description));
    chunk.push_back(0); // The end of the name.
    chunk.push_back(Deflate);
    Deflater deflater(settings.Level);
    deflater.Write(profile);
    platform::Append(chunk, deflater.Finish());
    return chunk;
}

} // namespace imaging
