#include "ImageLib/codecs/tiff/TiffPages.h"

#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/PixelAccess.h"
#include "ImageLib/pixels/Rows.h"
#include "ImageLib/pixels/Samples.h"

namespace imaging {
namespace {

using enum TImageFormat;

/// The tags that say what a pixel is.
struct Layout {
    std::uint16_t Photometric;
    std::uint16_t SampleFormat;
    std::uint16_t BitsPerSample;
    std::uint16_t SamplesPerPixel;

    bool operator==(const Layout&) const = default;
};

/// The formats whose pixels lie in a file as they do in memory, except that red comes first.
constexpr std::array DirectFormats{Index8,    Gray8,        A8Gray8,       Gray16,       A16Gray16,
                                   Gray32,    R16F,         R32F,          R8G8B8,       A8R8G8B8,
                                   R16G16B16, A16R16G16B16, A16R16G16B16F, A32R32G32B32F};

bool IsRgb(const TImageFormatInfo& info)
{
    return info.ChannelCount >= 3;
}

Layout LayoutOf(TImageFormat format)
{
    const TImageFormatInfo& info = InfoOf(format);
    const int photometric = info.IsIndexed ? PHOTOMETRIC_PALETTE
                            : IsRgb(info)  ? PHOTOMETRIC_RGB
                                           : PHOTOMETRIC_MINISBLACK;
    return {static_cast<std::uint16_t>(photometric),
            static_cast<std::uint16_t>(info.IsFloatingPoint ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT),
            static_cast<std::uint16_t>(8 * BytesPerChannel(info)),
            static_cast<std::uint16_t>(info.ChannelCount)};
}

bool IsPlanar(const TiffFile& file)
{
    return file.Field<std::uint16_t>(TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
}

Layout LayoutIn(const TiffFile& file)
{
    const auto field = [&](std::uint32_t tag) { return file.Field<std::uint16_t>(tag); };
    return {field(TIFFTAG_PHOTOMETRIC), field(TIFFTAG_SAMPLEFORMAT), field(TIFFTAG_BITSPERSAMPLE),
            field(TIFFTAG_SAMPLESPERPIXEL)};
}

TImageFormat DirectFormatOf(const TiffFile& file)
{
    const Layout layout = LayoutIn(file);
    const bool isInterleaved = !IsPlanar(file) || layout.SamplesPerPixel == 1;
    const auto* found = std::ranges::find(DirectFormats, layout, LayoutOf);
    return isInterleaved && found != DirectFormats.end() ? *found : Unknown;
}

bool IsLab(const TiffFile& file)
{
    const auto photometric = file.Field<std::uint16_t>(TIFFTAG_PHOTOMETRIC);
    return photometric == PHOTOMETRIC_CIELAB || photometric == PHOTOMETRIC_ICCLAB;
}

bool HasAssociatedAlpha(const TiffFile& file)
{
    std::uint16_t count = 0;
    const std::uint16_t* kinds = nullptr;
    return TIFFGetField(file.Get(), TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 &&
           kinds[0] == EXTRASAMPLE_ASSOCALPHA;
}

/// L*a*b* is read as if it were red, green and blue, in planes too, and converted after. Colours
/// multiplied by their alpha would have to be divided before the conversion, and are refused.
TImageFormat LabFormatOf(const TiffFile& file)
{
    Layout layout = LayoutIn(file);
    layout.Photometric = PHOTOMETRIC_RGB;
    const auto* found = std::ranges::find(DirectFormats, layout, LayoutOf);
    return found != DirectFormats.end() && layout.SampleFormat == SAMPLEFORMAT_UINT &&
                   !HasAssociatedAlpha(file)
               ? *found
               : Unknown;
}

/// `plane` counts for planar pages only, whose pieces each hold one sample of their pixels.
bool ReadStrips(const TiffFile& file, TImageData& image, std::uint16_t plane)
{
    if (TIFFScanlineSize64(file.Get()) != image.RowSize())
        return false;
    const std::int64_t rowsPerStrip = std::max(file.Field<std::uint32_t>(TIFFTAG_ROWSPERSTRIP), 1u);
    bool anyRead = false;
    for (std::int64_t y = 0; y < image.Height; ++y) {
        const ByteSpan row = image.Row(static_cast<int>(y));
        if (TIFFReadScanline(file.Get(), row.data(), y, plane) > 0) {
            anyRead = true;
        } else {
            // The later rows of a strip build on this one.
            std::ranges::fill(row, 0);
            y += rowsPerStrip - 1 - y % rowsPerStrip;
        }
    }
    return anyRead;
}

bool ReadTiles(const TiffFile& file, TImageData& image, std::uint16_t plane)
{
    const std::int64_t width = file.Field<std::uint32_t>(TIFFTAG_TILEWIDTH);
    const std::int64_t height = file.Field<std::uint32_t>(TIFFTAG_TILELENGTH);
    const std::int64_t pixelSize = image.Info().BytesPerPixel;
    PixelBuffer tile(CheckedProduct<std::size_t>(width, height, pixelSize));
    if (tile.empty() || TIFFTileSize64(file.Get()) != tile.size())
        return false;

    bool anyRead = false;
    for (std::int64_t top = 0; top < image.Height; top += height) {
        for (std::int64_t left = 0; left < image.Width; left += width) {
            if (TIFFReadTile(file.Get(), tile.data(), left, top, 0, plane) < 0)
                continue;
            anyRead = true;
            for (std::int64_t y = top; y < std::min<std::int64_t>(top + height, image.Height); ++y)
                std::copy_n(&tile[(y - top) * width * pixelSize],
                            std::min(width, image.Width - left) * pixelSize,
                            image.Pixel(static_cast<int>(left), static_cast<int>(y)));
        }
    }
    return anyRead;
}

bool ReadColorMap(const TiffFile& file, PaletteSpan palette)
{
    const std::uint16_t* red = nullptr;
    const std::uint16_t* green = nullptr;
    const std::uint16_t* blue = nullptr;
    if (!TIFFGetField(file.Get(), TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;

    // Some old writers put bytes into the map's words. Their high bytes would make all of it black.
    bool holdsBytes = true;
    for (std::size_t i = 0; i < palette.size(); ++i)
        holdsBytes &= HighByte(red[i] | green[i] | blue[i]) == 0;
    const auto level = [=](std::uint16_t word) {
        return holdsBytes ? static_cast<std::uint8_t>(word) : HighByte(word);
    };
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {level(blue[i]), level(green[i]), level(red[i]), Opaque};
    return true;
}

template <class Sample>
void UnpremultiplyIntegers(ByteSpan pixels, std::size_t pixelSize)
{
    constexpr std::uint32_t Most = std::numeric_limits<Sample>::max();
    for (std::size_t first = 0; first < pixels.size(); first += pixelSize) {
        const std::size_t last = first + pixelSize - sizeof(Sample);
        const std::uint32_t alpha = platform::Load<Sample>(&pixels[last]);
        if (alpha == 0 || alpha == Most)
            continue;
        for (std::size_t at = first; at < last; at += sizeof(Sample)) {
            const std::uint32_t level = (platform::Load<Sample>(&pixels[at]) * Most + alpha / 2) / alpha;
            platform::Store(&pixels[at], static_cast<Sample>(std::min(level, Most)));
        }
    }
}

void UnpremultiplyFloats(ByteSpan pixels, const TImageFormatInfo& info)
{
    for (std::size_t at = 0; at < pixels.size(); at += info.BytesPerPixel)
        if (const auto [blue, green, red, alpha] = FloatGetSrcPixel(&pixels[at], info); alpha > 0)
            FloatSetDstPixel(&pixels[at], info, {blue / alpha, green / alpha, red / alpha, alpha});
}

/// For colours that arrive multiplied by their alpha; our images keep the two apart.
void Unpremultiply(TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    if (info.IsFloatingPoint)
        UnpremultiplyFloats(image.Bits, info);
    else if (BytesPerChannel(info) == 1)
        UnpremultiplyIntegers<std::uint8_t>(image.Bits, info.BytesPerPixel);
    else
        UnpremultiplyIntegers<std::uint16_t>(image.Bits, info.BytesPerPixel);
}

/// The RGBA reader multiplies by an alpha that the file keeps apart, except in interleaved gray.
bool RgbaReaderPremultiplies(const TiffFile& file)
{
    const auto photometric = file.Field<std::uint16_t>(TIFFTAG_PHOTOMETRIC);
    return IsPlanar(file) || (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK);
}

bool ReadPieces(const TiffFile& file, TImageData& image, std::uint16_t plane = 0)
{
    return TIFFIsTiled(file.Get()) ? ReadTiles(file, image, plane) : ReadStrips(file, image, plane);
}

/// One plane after the other, since the library decodes a piece anew whenever a read leaves it. The
/// samples come to lie in each pixel as an interleaved page has them.
bool ReadPlanes(const TiffFile& file, TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    const std::size_t sampleSize = BytesPerChannel(info);
    TImageData plane;
    if (!NewImage(image.Width, image.Height, sampleSize == 1 ? Gray8 : Gray16, plane))
        return false;
    bool anyRead = false;
    for (int sample = 0; sample < info.ChannelCount; ++sample) {
        std::ranges::fill(plane.Bits, 0);
        anyRead |= ReadPieces(file, plane, static_cast<std::uint16_t>(sample));
        for (std::size_t from = 0, to = sample * sampleSize; from < plane.Bits.size();
             from += sampleSize, to += info.BytesPerPixel)
            std::copy_n(&plane.Bits[from], sampleSize, &image.Bits[to]);
    }
    return anyRead;
}

bool ReadDirectly(const TiffFile& file, TImageData& image)
{
    const bool hasPlanes = IsPlanar(file) && image.Info().ChannelCount > 1;
    return (hasPlanes ? ReadPlanes(file, image) : ReadPieces(file, image)) &&
           (!image.Info().IsIndexed || ReadColorMap(file, image.Palette));
}

/// CIELab keeps a and b as signed numbers. With their sign bits turned over they are offset by half
/// their range, as ICCLab keeps them.
template <class Sample>
void OffsetAxes(ByteSpan pixels, std::size_t pixelSize)
{
    constexpr Sample SignBit = Sample{1} << (std::numeric_limits<Sample>::digits - 1);
    for (std::size_t at = 0; at < pixels.size(); at += pixelSize) {
        for (const std::size_t axis : {sizeof(Sample), 2 * sizeof(Sample)})
            platform::Store(&pixels[at + axis],
                            static_cast<Sample>(platform::Load<Sample>(&pixels[at + axis]) ^ SignBit));
    }
}

/// The samples lie in the file's order: L, a, b and perhaps alpha.
void ConvertLab(const TiffFile& file, TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    if (file.Field<std::uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_CIELAB) {
        if (BytesPerChannel(info) == 1)
            OffsetAxes<std::uint8_t>(image.Bits, info.BytesPerPixel);
        else
            OffsetAxes<std::uint16_t>(image.Bits, info.BytesPerPixel);
    }
    SwapRedBlue(image.Bits, info);
    LabPixelsToRGB(image.Bits, info);
}

/// Whether the strip or tile at that corner yields its first row, in every plane that is used.
bool CanBeRead(const TiffFile& file, std::uint32_t left, std::uint32_t top, ByteSpan row)
{
    TIFF* tiff = file.Get();
    const std::size_t planes = IsPlanar(file) ? file.Field<std::uint16_t>(TIFFTAG_SAMPLESPERPIXEL) : 1;
    for (std::uint16_t plane = 0; plane < std::min(planes, AllChannels.size()); ++plane) {
        const tmsize_t count =
            TIFFIsTiled(tiff)
                ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, plane), row.data(),
                                      std::ssize(row))
                : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, plane), row.data(), std::ssize(row));
        if (count <= 0)
            return false;
    }
    return true;
}

/// In place of a strip or tile that it cannot read, the RGBA reader repeats the one before. Answers
/// whether any piece is left.
bool ClearUnreadablePieces(const TiffFile& file, TImageData& image)
{
    constexpr TColor32 Missing = 0;
    const bool isTiled = TIFFIsTiled(file.Get());
    const auto sideOf = [&](std::uint32_t tag, int most) {
        return static_cast<int>(std::clamp<std::int64_t>(file.Field<std::uint32_t>(tag), 1, most));
    };
    const int width = isTiled ? sideOf(TIFFTAG_TILEWIDTH, image.Width) : image.Width;
    const int height = sideOf(isTiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, image.Height);

    PixelBuffer row(isTiled ? TIFFTileRowSize64(file.Get()) : TIFFScanlineSize64(file.Get()));
    bool anyLeft = false;
    for (int top = 0; top < image.Height && !row.empty(); top += height) {
        for (int left = 0; left < image.Width; left += width) {
            if (CanBeRead(file, left, top, row))
                anyLeft = true;
            else
                FillImageRect(image, {left, top, width, height}, &Missing);
        }
    }
    return anyLeft;
}

/// The RGBA reader holds a whole strip or tile of every plane, and converts every pixel, slowly for
/// some colour spaces, even when the file has no data for it.
bool IsWithinReason(const TiffFile& file, const TImageData& image)
{
    constexpr std::int64_t FreePixels = 100'000'000;
    constexpr std::int64_t MostColorPixelsPerByte = 1000;
    TIFF* tiff = file.Get();
    const std::uint64_t piece = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    if (piece > LoadLimit::Remaining() / (IsPlanar(file) ? AllChannels.size() : 1))
        return false;
    return file.Field<std::uint16_t>(TIFFTAG_BITSPERSAMPLE) < 8 ||
           std::int64_t{image.Width} * image.Height <=
               std::max(FreePixels, MostColorPixelsPerByte * file.Size());
}

bool ReadAsRgba(const TiffFile& file, TImageData& image)
{
    if (!IsWithinReason(file, image))
        return false;
    // Asked for the file's own orientation, the reader leaves the rows as they are stored. It passes
    // over what it cannot decode, even when that is everything.
    const int errorsBefore = file.ErrorCount();
    if (!TIFFReadRGBAImageOriented(file.Get(), image.Width, image.Height,
                                   reinterpret_cast<std::uint32_t*>(image.Bits.data()),
                                   file.Field<std::uint16_t>(TIFFTAG_ORIENTATION), 0))
        return false;
    return file.ErrorCount() == errorsBefore || ClearUnreadablePieces(file, image);
}

Bytes ReadColorProfile(const TiffFile& file)
{
    std::uint32_t size = 0;
    const std::uint8_t* profile = nullptr;
    if (!TIFFGetField(file.Get(), TIFFTAG_ICCPROFILE, &size, &profile) || !profile)
        return {};
    return CheckedIccProfile({profile, size});
}

bool WriteColorMap(TIFF* tiff, PaletteView palette)
{
    ColorRec<std::array<std::uint16_t, 256>> map;
    for (const Channel channel : AllChannels)
        for (std::size_t i = 0; i < map.R.size(); ++i)
            map[channel][i] = ByteToHighByte(palette[i][channel]);
    return TIFFSetField(tiff, TIFFTAG_COLORMAP, map.R.data(), map.G.data(), map.B.data());
}

bool WriteTags(TIFF* tiff, const TImageData& image, int compression)
{
    const Layout layout = LayoutOf(image.Format);
    const std::pair<std::uint32_t, int> tags[] = {
        {TIFFTAG_IMAGEWIDTH, image.Width},
        {TIFFTAG_IMAGELENGTH, image.Height},
        {TIFFTAG_PHOTOMETRIC, layout.Photometric},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT},
        {TIFFTAG_BITSPERSAMPLE, layout.BitsPerSample},
        {TIFFTAG_SAMPLESPERPIXEL, layout.SamplesPerPixel},
        {TIFFTAG_SAMPLEFORMAT, layout.SampleFormat},
        {TIFFTAG_COMPRESSION, compression},
        {TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, image.Height)},
    };
    const std::uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
    const ByteView profile = FittingIccProfile(image);
    return std::ranges::all_of(tags,
                               [=](const auto& tag) { return TIFFSetField(tiff, tag.first, tag.second); }) &&
           (!image.Info().HasAlphaChannel || TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha)) &&
           (!image.Info().IsIndexed || WriteColorMap(tiff, image.Palette)) &&
           (profile.empty() || TIFFSetField(tiff, TIFFTAG_ICCPROFILE,
                                            CheckedCast<std::uint32_t>(profile.size()), profile.data()));
}

} // namespace

bool ReadTiffPage(TiffFile& file, TImageData& image)
{
    // The RGBA reader would leave L*a*b* relative to the file's white, and tint it.
    const bool isLab = IsLab(file);
    const TImageFormat direct = isLab ? LabFormatOf(file) : DirectFormatOf(file);
    if (isLab && direct == Unknown)
        return false;
    if (!NewImage(CheckedCast<int>(file.Field<std::uint32_t>(TIFFTAG_IMAGEWIDTH)),
                  CheckedCast<int>(file.Field<std::uint32_t>(TIFFTAG_IMAGELENGTH)),
                  direct == Unknown ? A8R8G8B8 : direct, image))
        return false;
    if (!(direct == Unknown ? ReadAsRgba(file, image) : ReadDirectly(file, image)))
        return false;
    if ((direct == Unknown && RgbaReaderPremultiplies(file)) ||
        (image.Info().HasAlphaChannel && HasAssociatedAlpha(file)))
        Unpremultiply(image);
    if (isLab)
        ConvertLab(file, image);
    else if (IsRgb(image.Info()))
        SwapRedBlue(image.Bits, image.Info());
    image.IccProfile = ReadColorProfile(file);
    return true;
}

bool WriteTiffPage(TiffFile& file, const TImageData& image, int compression)
{
    if (!WriteTags(file.Get(), image, compression))
        return false;
    PixelBuffer line(image.RowSize());
    for (int y = 0; y < image.Height; ++y) {
        std::ranges::copy(image.Row(y), line.begin());
        if (IsRgb(image.Info()))
            SwapRedBlue(line, image.Info());
        if (TIFFWriteScanline(file.Get(), line.data(), y, 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(file.Get()) && file.ErrorCount() == 0;
}

} // namespace imaging
