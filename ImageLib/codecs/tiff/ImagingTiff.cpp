#include "ImageLib/codecs/tiff/ImagingTiff.h"

#include "ImageLib/codecs/tiff/TiffFile.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/Imaging.h"

namespace imaging {
namespace {

using enum TImageFormat;
using namespace std::string_view_literals;

constexpr std::array TiffCompressionCodes{COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS,
                                          COMPRESSION_DEFLATE, COMPRESSION_JPEG};
constexpr OptionValue DefaultCompression = 1;
/// JPEG wants strips of whole blocks.
constexpr int JpegRowMultiple = 8;

/// The formats whose pixels lie in a file as they do in memory, but for the order of red and blue.
constexpr std::array DirectFormats{Index8,    Gray8,         A8Gray8,  Gray16,       Gray32,
                                   A16Gray16, R8G8B8,        A8R8G8B8, R16G16B16,    A16R16G16B16,
                                   R32F,      A32R32G32B32F, R16F,     A16R16G16B16F};

struct Layout {
    int Photometric;
    int SampleFormat;
    int BitsPerSample;
    int SamplesPerPixel;

    bool operator==(const Layout&) const = default;
};

TImageFormats DirectFormatSet()
{
    TImageFormats formats;
    for (const TImageFormat format : DirectFormats)
        formats.Add(format);
    return formats;
}

Layout LayoutOf(const TImageFormatInfo& info)
{
    const int direct =
        info.HasGrayChannel || info.ChannelCount == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
    return {info.IsIndexed ? PHOTOMETRIC_PALETTE : direct,
            info.IsFloatingPoint ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT,
            info.BytesPerPixel / info.ChannelCount * 8, info.ChannelCount};
}

template <class T = std::uint16_t>
T Field(TIFF* tiff, std::uint32_t tag)
{
    T value = 0;
    TIFFGetFieldDefaulted(tiff, tag, &value);
    return value;
}

TImageFormat DirectFormatOf(TIFF* tiff)
{
    const Layout layout{Field(tiff, TIFFTAG_PHOTOMETRIC), Field(tiff, TIFFTAG_SAMPLEFORMAT),
                        Field(tiff, TIFFTAG_BITSPERSAMPLE), Field(tiff, TIFFTAG_SAMPLESPERPIXEL)};
    if (layout.SamplesPerPixel == 1 || Field(tiff, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_CONTIG)
        for (const TImageFormat format : DirectFormats)
            if (LayoutOf(InfoOf(format)) == layout)
                return format;
    return Unknown;
}

// The three ways to read a page answer whether they could read any of it.

bool ReadStrips(TIFF* tiff, TImageData& image)
{
    if (TIFFScanlineSize64(tiff) != image.RowSize())
        return false;
    const std::int64_t rowsPerStrip = std::max(Field<std::uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP), 1u);
    bool anyRead = false;
    for (std::int64_t top = 0; top < image.Height; top += rowsPerStrip) {
        if (TIFFGetStrileByteCount(tiff, top / rowsPerStrip) == 0)
            continue;
        for (int y = static_cast<int>(top); y < std::min<std::int64_t>(top + rowsPerStrip, image.Height);
             ++y) {
            if (TIFFReadScanline(tiff, image.Row(y).data(), y, 0) < 0) {
                std::ranges::fill(image.Row(y), 0);
                break;
            }
            anyRead = true;
        }
    }
    return anyRead;
}

bool ReadTiles(TIFF* tiff, TImageData& image)
{
    const int width = CheckedCast<int>(Field<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH));
    const int height = CheckedCast<int>(Field<std::uint32_t>(tiff, TIFFTAG_TILELENGTH));
    TImageData tile;
    if (!NewImage(width, height, image.Format, tile) || TIFFTileSize64(tiff) != tile.Bits.size())
        return false;
    bool anyRead = false;
    for (int top = 0; top < image.Height; top = CheckedSum<int>(top, height)) {
        for (int left = 0; left < image.Width; left = CheckedSum<int>(left, width)) {
            const std::uint32_t number = TIFFComputeTile(tiff, left, top, 0, 0);
            if (TIFFGetStrileByteCount(tiff, number) == 0 ||
                TIFFReadEncodedTile(tiff, number, tile.Bits.data(), tile.Size()) < 0)
                continue;
            const int size = std::min(width, image.Width - left) * image.Info().BytesPerPixel;
            for (int y = 0; y < std::min(height, image.Height - top); ++y)
                std::copy_n(tile.Pixel(0, y), size, image.Pixel(left, top + y));
            anyRead = true;
        }
    }
    return anyRead;
}

bool ReadAsRgba(TIFF* tiff, TImageData& image)
{
    // Told to go on after errors, libtiff calls even a page without one readable row a success.
    constexpr int StopOnError = 1;
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.Bits.data());
    const int orientation = Field(tiff, TIFFTAG_ORIENTATION);
    const auto read = [&](int stopOnError) {
        return TIFFReadRGBAImageOriented(tiff, image.Width, image.Height, pixels, orientation, stopOnError) !=
               0;
    };
    return read(StopOnError) || (std::ranges::any_of(image.Bits, std::identity()) && read(0));
}

bool ReadColorMap(TIFF* tiff, PaletteSpan palette)
{
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = TColor64Rec{blue[i], green[i], red[i], 0xFFFF}.Map(
            [](std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); });
    return true;
}

bool ReadPage(TIFF* tiff, TImageData& image)
{
    const TImageFormat direct = DirectFormatOf(tiff);
    if (!NewImage(CheckedCast<int>(Field<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH)),
                  CheckedCast<int>(Field<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH)),
                  direct == Unknown ? A8R8G8B8 : direct, image))
        return false;
    const auto readPixels = direct == Unknown ? ReadAsRgba : TIFFIsTiled(tiff) ? ReadTiles : ReadStrips;
    if (!readPixels(tiff, image))
        return false;
    if (LayoutOf(image.Info()).Photometric == PHOTOMETRIC_RGB)
        SwapImageChannels(image, Channel::Blue, Channel::Red);
    return direct != Index8 || ReadColorMap(tiff, image.Palette);
}

bool WriteColorMap(TIFF* tiff, PaletteView palette)
{
    ColorRec<std::vector<std::uint16_t>> map;
    for (const TColor32Rec color : palette)
        for (const Channel channel : AllChannels)
            map[channel].push_back(color[channel] << 8);
    return TIFFSetField(tiff, TIFFTAG_COLORMAP, map.R.data(), map.G.data(), map.B.data()) != 0;
}

bool WriteTags(TIFF* tiff, const TImageData& image, int compression)
{
    if (compression == COMPRESSION_JPEG && image.Format != Gray8 && image.Format != R8G8B8)
        compression = COMPRESSION_LZW;
    const int multiple = compression == COMPRESSION_JPEG ? JpegRowMultiple : 1;
    const Layout layout = LayoutOf(image.Info());
    const std::initializer_list<std::pair<std::uint32_t, int>> tags{
        {TIFFTAG_IMAGEWIDTH, image.Width},
        {TIFFTAG_IMAGELENGTH, image.Height},
        {TIFFTAG_PHOTOMETRIC, layout.Photometric},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT},
        {TIFFTAG_BITSPERSAMPLE, layout.BitsPerSample},
        {TIFFTAG_SAMPLESPERPIXEL, layout.SamplesPerPixel},
        {TIFFTAG_SAMPLEFORMAT, layout.SampleFormat},
        {TIFFTAG_COMPRESSION, compression},
        {TIFFTAG_ROWSPERSTRIP, (image.Height + multiple - 1) / multiple * multiple},
    };
    for (const auto& [tag, value] : tags)
        if (!TIFFSetField(tiff, tag, value))
            return false;
    if (image.Info().IsIndexed)
        return WriteColorMap(tiff, image.Palette);
    const std::uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
    return !image.Info().HasAlphaChannel || TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
}

bool WriteRows(TIFF* tiff, const TImageData& image)
{
    TImageData row;
    NewImage(image.Width, 1, image.Format, row);
    for (int y = 0; y < image.Height; ++y) {
        std::ranges::copy(image.Row(y), row.Bits.begin());
        if (LayoutOf(image.Info()).Photometric == PHOTOMETRIC_RGB)
            SwapImageChannels(row, Channel::Blue, Channel::Red);
        if (TIFFWriteScanline(tiff, row.Bits.data(), y, 0) < 0)
            return false;
    }
    return true;
}

} // namespace

TTiffFileFormat::TTiffFileFormat()
    : TImageFileFormat({.Name = "Tagged Image File Format",
                        .Masks = "*.tif,*.tiff",
                        .CanLoad = true,
                        .CanSave = true,
                        .IsMultiImage = true,
                        .SupportedFormats = DirectFormatSet()})
{
    RegisterOption(OptionTiffCompression, &Compression);
}

bool TTiffFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes start = PeekInput(handle, 4);
    return platform::AsText(start) == "II*\0"sv || platform::AsText(start) == "MM\0*"sv;
}

bool TTiffFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool onlyFirst)
{
    const tiff::TiffFile file(handle, "r");
    bool read = file.Get() && ReadPage(file.Get(), images.emplace_back());
    while (read && !onlyFirst && TIFFReadDirectory(file.Get()))
        read = ReadPage(file.Get(), images.emplace_back());
    file.RethrowFailure();
    return read;
}

bool TTiffFileFormat::SaveImages(IOHandle handle, ImageSpan images, int /*index*/)
{
    const tiff::TiffFile file(handle, "w");
    const auto writePage = [&](const TImageData& source) {
        const CompatibleImage image = MakeCompatible(source);
        return image && WriteTags(file.Get(), *image, TiffCompressionCodes[Compression]) &&
               WriteRows(file.Get(), *image) && TIFFWriteDirectory(file.Get());
    };
    const bool written = file.Get() && std::ranges::all_of(ImagesToSave(images), writePage);
    file.RethrowFailure();
    return written;
}

void TTiffFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    if (GetSupportedFormats().Contains(info.RBSwapFormat))
        ConvertImage(image, info.RBSwapFormat);
    else if (info.IsFloatingPoint)
        ConvertImage(image, info.ChannelCount == 1 ? R32F : A32R32G32B32F);
    else if (info.HasAlphaChannel)
        ConvertImage(image, info.HasGrayChannel ? A16Gray16 : A8R8G8B8);
    else
        ConvertImage(image, info.HasGrayChannel ? Gray32 : R8G8B8);
}

void TTiffFileFormat::ValidateOptions()
{
    if (Compression < 0 || Compression >= std::ssize(TiffCompressionCodes))
        Compression = DefaultCompression;
}

} // namespace imaging
