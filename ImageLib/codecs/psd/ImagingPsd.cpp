#include "ImageLib/codecs/psd/ImagingPsd.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/codecs/psd/PackBits.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/ImagingColors.h"
#include "ImageLib/pixels/Rows.h"

#include <climits>

namespace imaging {
namespace {

using enum TImageFormat;

/// With the version.
constexpr std::string_view Signature{"8BPS\0\1", 6};
constexpr int HeaderSize = 26;
constexpr int ReservedSize = 6;
constexpr int RgbChannels = 3;
constexpr int PaletteSize = 256 * RgbChannels;
constexpr std::array PalettePlanes{Channel::Red, Channel::Green, Channel::Blue};
/// Two bytes stand for a run of at most 128.
constexpr Packing RowPacking{.BestRatio = 64};

/// The length of a packed row.
using PackedLength = std::uint16_t;

enum class ColorMode : std::uint16_t {
    Grayscale = 1,
    Indexed = 2,
    RGB = 3,
    CMYK = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9
};
enum Compression : std::uint16_t { Raw = 0, Packed = 1 };

struct PsdHeader {
    int Channels;
    int Height;
    int Width;
    int Depth;
    ColorMode Mode;

    std::size_t SampleSize() const { return Depth / CHAR_BIT; }
    /// Of one channel.
    std::size_t RowSize() const { return Width * SampleSize(); }
};

PsdHeader ReadHeader(ByteReader& in)
{
    in.Skip(Signature.size() + ReservedSize);
    return {.Channels = in.U16BE(),
            .Height = CheckedCast<int>(in.U32BE()),
            .Width = CheckedCast<int>(in.U32BE()),
            .Depth = in.U16BE(),
            .Mode = ColorMode{in.U16BE()}};
}

constexpr std::array Depths{8, 16, 32};
/// By the number of channels less one, and by depth.
constexpr TImageFormat Formats[][Depths.size()] = {
    {Gray8, Gray16, R32F},
    {A8Gray8, A16Gray16, Unknown},
    {R8G8B8, R16G16B16, A32R32G32B32F},
    {A8R8G8B8, A16R16G16B16, A32R32G32B32F},
};

/// Unknown for a layout that cannot be decoded.
TImageFormat PixelFormatOf(const PsdHeader& header)
{
    const auto depth = std::ranges::find(Depths, header.Depth);
    if (depth == Depths.end())
        return Unknown;
    // One channel beyond the colours is alpha, and the rest are passed over.
    const auto withColors = [&](int colors) {
        const int used = std::min(header.Channels, colors + 1);
        return used < colors ? Unknown : Formats[used - 1][depth - Depths.begin()];
    };
    switch (header.Mode) {
    case ColorMode::Grayscale:
    case ColorMode::Duotone:
        return withColors(1);
    case ColorMode::Indexed:
        return header.Channels > 0 && header.SampleSize() == 1 ? Index8 : Unknown;
    case ColorMode::CMYK:
        return header.Channels > RgbChannels && header.SampleSize() < sizeof(float) ? withColors(RgbChannels)
                                                                                    : Unknown;
    case ColorMode::Lab:
        return header.SampleSize() < sizeof(float) ? withColors(RgbChannels) : Unknown;
    case ColorMode::RGB:
    case ColorMode::Multichannel:
        return withColors(RgbChannels);
    }
    return Unknown;
}

template <class Sample>
void CopySwapped(const std::uint8_t* from, std::size_t fromStep, std::uint8_t* to, std::size_t toStep,
                 std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        platform::Store(to + i * toStep, platform::LoadBE<Sample>(from + i * fromStep));
}

/// Between a row of the file and a channel of the image, either way, turning the byte order.
void CopySamples(const PsdHeader& header, const std::uint8_t* from, std::size_t fromStep, std::uint8_t* to,
                 std::size_t toStep, std::size_t count)
{
    const auto copy = header.SampleSize() == 1   ? CopySwapped<std::uint8_t>
                      : header.SampleSize() == 2 ? CopySwapped<std::uint16_t>
                                                 : CopySwapped<std::uint32_t>;
    copy(from, fromStep, to, toStep, count);
}

/// Reads the image resources as far as the ICC profile, and leaves the reader behind them. Each
/// resource is a signature, an id, a name after its length byte, and its data after their length;
/// the name and the data are padded to an even number of bytes, the name with its length byte. A
/// resource that reaches beyond the section ends the search.
Bytes ReadColorProfile(ByteReader& in)
{
    constexpr std::string_view ResourceSignature = "8BIM";
    constexpr std::uint16_t IccProfileResource = 1039;
    constexpr std::int64_t ShortestResource = 12;
    const std::int64_t length = in.U32BE();
    const std::int64_t end = CheckedSum<std::int64_t>(in.Position(), length);

    Bytes profile;
    while (end - in.Position() >= ShortestResource) {
        const bool isPhotoshops =
            platform::AsText(in.ReadBytes(std::ssize(ResourceSignature))) == ResourceSignature;
        const std::uint16_t id = in.U16BE();
        const int nameLength = in.U8();
        in.Skip(nameLength + (nameLength + 1) % 2);
        const std::int64_t size = in.U32BE();
        if (size > end - in.Position())
            break;
        if (isPhotoshops && id == IccProfileResource) {
            profile = CheckedIccProfile(in.ReadBytes(size));
            break;
        }
        in.Skip(size + size % 2);
    }
    in.SeekTo(end);
    return profile;
}

void FillPalette(ByteView colorModeData, PaletteSpan palette)
{
    if (colorModeData.size() < PaletteSize)
        RaiseImagingError("The indexed PSD image lacks its palette.");
    std::ranges::fill(palette, OpaqueBlack);
    auto value = colorModeData.begin();
    for (const Channel plane : PalettePlanes) {
        for (TColor32Rec& entry : palette)
            entry[plane] = *value++;
    }
}

/// `counts` is empty for raw data. Gives the number of bytes that the file has for the row.
std::size_t ReadRow(ByteReader& in, ByteView& counts, ByteSpan row)
{
    if (counts.empty())
        return in.ReadAtMost(row);
    const auto length = platform::LoadBE<PackedLength>(counts.data());
    counts = counts.subspan(sizeof length);
    return DecodePackBits(in.ReadBytesAtMost(length), row);
}

void ReadChannels(ByteReader& in, const PsdHeader& header, ByteView counts, TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    PixelBuffer row(header.RowSize());
    for (int channel = 0; channel < header.Channels; ++channel) {
        for (int y = 0; y < header.Height && !in.AtEnd(); ++y) {
            const std::size_t samples = ReadRow(in, counts, row) / header.SampleSize();
            if (channel < info.ChannelCount)
                CopySamples(header, row.data(), header.SampleSize(),
                            image.Pixel(0, y) + OffsetOfPlane(info, channel), info.BytesPerPixel, samples);
        }
    }
}

/// The inks were read as if they were red, green, blue and alpha. Zero is full ink.
template <class Sample>
void ConvertInks(ByteSpan pixels, ColorRec<Sample> (*toRGB)(Sample, Sample, Sample, Sample))
{
    for (std::size_t at = 0; at < pixels.size(); at += sizeof(ColorRec<Sample>)) {
        const auto [y, m, c, k] = platform::Load<ColorRec<Sample>>(&pixels[at]).Map([](Sample value) {
            return static_cast<Sample>(~value);
        });
        platform::Store(&pixels[at], toRGB(c, m, y, k));
    }
}

void FinishColors(const PsdHeader& header, TImageData& image)
{
    if (header.Mode == ColorMode::CMYK && header.SampleSize() == 1) {
        ConvertInks(image.Bits, CMYKToRGB);
    } else if (header.Mode == ColorMode::CMYK) {
        ConvertInks(image.Bits, CMYKToRGB16);
    } else if (header.Mode == ColorMode::Lab) {
        // Read as if they were red, green and blue; a and b are offset by half the range, as we take them.
        LabPixelsToRGB(image.Bits, image.Info());
    } else if (image.Format == A32R32G32B32F && header.Channels == RgbChannels) {
        for (std::size_t at = offsetof(TColorFPRec, A); at < image.Bits.size(); at += sizeof(TColorFPRec))
            platform::Store(&image.Bits[at], 1.0f);
    }
}

PsdHeader HeaderOf(const TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    const bool isGray = info.HasGrayChannel || info.ChannelCount == 1;
    return {.Channels = info.ChannelCount,
            .Height = image.Height,
            .Width = image.Width,
            .Depth = BytesPerChannel(info) * CHAR_BIT,
            .Mode = info.IsIndexed ? ColorMode::Indexed
                    : isGray       ? ColorMode::Grayscale
                                   : ColorMode::RGB};
}

void WriteHeaderAndPalette(ByteWriter& out, const PsdHeader& header, PaletteView palette)
{
    out.WriteText(Signature);
    out.WriteZeros(ReservedSize);
    out.U16BE(header.Channels);
    out.U32BE(header.Height);
    out.U32BE(header.Width);
    out.U16BE(header.Depth);
    out.U16BE(static_cast<int>(header.Mode));

    out.U32BE(palette.empty() ? 0 : PaletteSize);
    for (const Channel plane : PalettePlanes) {
        for (const TColor32Rec& entry : palette)
            out.U8(entry[plane]);
    }
}

/// Packed once, and written twice when there is a layer.
struct EncodedChannel {
    Bytes Counts; ///< Empty for raw rows.
    Bytes Rows;
};

EncodedChannel EncodeChannel(const TImageData& image, const PsdHeader& header, int channel,
                             Compression compression)
{
    const int offset = OffsetOfPlane(image.Info(), channel);
    Bytes row(header.RowSize());
    Bytes packed(2 * row.size());
    EncodedChannel encoded{.Counts = Bytes(compression == Packed ? header.Height * sizeof(PackedLength) : 0)};
    encoded.Rows.reserve(row.size() * header.Height);
    for (int y = 0; y < header.Height; ++y) {
        CopySamples(header, image.Pixel(0, y) + offset, image.Info().BytesPerPixel, row.data(),
                    header.SampleSize(), header.Width);
        if (compression == Raw) {
            platform::Append(encoded.Rows, row);
            continue;
        }
        const auto count = CheckedCast<PackedLength>(EncodePackBits(row, packed));
        platform::StoreBE(&encoded.Counts[y * sizeof count], count);
        platform::Append(encoded.Rows, ByteView(packed).first(count));
    }
    return encoded;
}

void WriteLayerRecord(ByteWriter& out, const PsdHeader& header, std::span<const EncodedChannel> channels,
                      bool hasAlpha)
{
    constexpr int AlphaChannelId = -1;
    // The lengths of the mask and of the blending ranges, then the name after its length.
    constexpr std::string_view ExtraData{"\0\0\0\0\0\0\0\0\7Layer 0", 16};

    out.WriteZeros(2 * sizeof(std::int32_t)); // Top and left.
    out.I32BE(header.Height);
    out.I32BE(header.Width);
    out.U16BE(header.Channels);
    for (int id = 0; id < header.Channels; ++id) {
        out.I16BE(hasAlpha && id == header.Channels - 1 ? AlphaChannelId : id);
        out.U32BE(CheckedSum<std::int64_t>(sizeof(Compression), channels[id].Counts.size(),
                                           channels[id].Rows.size()));
    }
    out.WriteText("8BIMnorm");
    out.U8(Opaque);
    out.WriteZeros(3); // Clipping, flags and a filler.
    out.U32BE(ExtraData.size());
    out.WriteText(ExtraData);
}

void WriteLayerSection(ByteWriter& out, const PsdHeader& header, std::span<const EncodedChannel> channels,
                       bool hasAlpha)
{
    constexpr std::int64_t LengthSize = sizeof(std::uint32_t);
    const std::int64_t start = out.Position();
    out.WriteZeros(2 * LengthSize);
    // A negative number of layers says that the merged image has transparency.
    out.I16BE(hasAlpha ? -1 : 1);
    WriteLayerRecord(out, header, channels, hasAlpha);
    for (const EncodedChannel& channel : channels) {
        out.U16BE(Packed);
        out.Write(channel.Counts);
        out.Write(channel.Rows);
    }
    out.U32BE(0); // No global mask.

    const std::int64_t end = out.Position();
    out.SeekTo(start);
    out.U32BE(end - start - LengthSize);
    out.U32BE(end - start - 2 * LengthSize);
    out.SeekTo(end);
}

void WritePsdChannels(ByteWriter& out, std::span<const EncodedChannel> channels, Compression compression)
{
    out.U16BE(compression);
    for (const EncodedChannel& channel : channels)
        out.Write(channel.Counts);
    for (const EncodedChannel& channel : channels)
        out.Write(channel.Rows);
}

} // namespace

TPSDFileFormat::TPSDFileFormat()
    : TImageFileFormat({.Name = "Photoshop Image",
                        .Masks = "*.psd,*.pdd",
                        .CanLoad = true,
                        .CanSave = true,
                        .SupportedFormats = {Index8, Gray8, A8Gray8, Gray16, A16Gray16, R8G8B8, A8R8G8B8,
                                             R16G16B16, A16R16G16B16, R32F, A32R32G32B32F},
                        // The header has room for more, but the format allows no more; a larger image
                        // belongs in the large-document variant, which is a format of its own.
                        .LargestSide = 30000})
{
    RegisterOption(OptionPsdSaveAsLayer, &SaveAsLayer);
}

bool TPSDFileFormat::TestFormat(IOHandle handle) const
{
    const Bytes header = PeekInput(handle, HeaderSize);
    return header.size() == HeaderSize && platform::AsText(header).starts_with(Signature);
}

bool TPSDFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    const PsdHeader header = ReadHeader(in);
    const TImageFormat format = PixelFormatOf(header);
    if (format == Unknown)
        return false;
    const Bytes colorModeData = in.ReadBytes(in.U32BE());
    Bytes profile = ReadColorProfile(in);
    in.Skip(in.U32BE()); // The layers and masks.

    const int compression = in.U16BE();
    if (compression > Packed)
        RaiseImagingError("PSD compression {} is not supported.", compression);
    const std::int64_t rowCount = std::int64_t{header.Height} * header.Channels;
    const Bytes counts = in.ReadBytes(
        compression == Packed ? CheckedProduct<std::int64_t>(rowCount, sizeof(PackedLength)) : 0);
    ExpectSomePixels(in.Remaining(), CheckedProduct<std::int64_t>(rowCount, header.RowSize()),
                     compression == Packed ? RowPacking : Packing{});

    TImageData& image = images.emplace_back();
    if (!NewImage(header.Width, header.Height, format, image))
        return false;
    image.IccProfile = std::move(profile);
    if (format == Index8)
        FillPalette(colorModeData, image.Palette);
    ReadChannels(in, header, counts, image);
    FinishColors(header, image);
    return true;
}

bool TPSDFileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    const CompatibleImage image = MakeCompatible(images[index]);
    if (!image)
        return false;
    const TImageFormatInfo& info = image->Info();
    const PsdHeader header = HeaderOf(*image);
    const Compression compression = info.IsFloatingPoint ? Raw : Packed;
    std::vector<EncodedChannel> channels(header.Channels);
    for (int channel = 0; channel < header.Channels; ++channel)
        channels[channel] = EncodeChannel(*image, header, channel, compression);

    ByteWriter out(GetCurrentIO(), handle);
    WriteHeaderAndPalette(out, header, image->Palette);
    out.U32BE(0); // No image resources.
    // The alpha of an indexed image lies in its palette, and is no channel.
    if (SaveAsLayer != OptionFalse && compression == Packed)
        WriteLayerSection(out, header, channels, info.HasAlphaChannel && !info.IsIndexed);
    else
        out.U32BE(0);
    WritePsdChannels(out, channels, compression);
    return true;
}

void TPSDFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    if (info.IsFloatingPoint)
        ConvertImage(image, info.ChannelCount == 1 ? R32F : A32R32G32B32F);
    else if (info.HasGrayChannel)
        ConvertImage(image, info.HasAlphaChannel ? A16Gray16 : Gray16);
    else if (GetSupportedFormats().Contains(info.RBSwapFormat))
        ConvertImage(image, info.RBSwapFormat);
    else
        ConvertImage(image, info.HasAlphaChannel ? A8R8G8B8 : R8G8B8);
}

} // namespace imaging
