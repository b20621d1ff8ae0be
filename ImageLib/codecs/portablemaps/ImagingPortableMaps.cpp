/*
 * Turns portable maps into images and back, with one path for loading and one for saving. Loading
 * parses the header into a TPortableMapInfo, which then decides the pixel format, the size of the
 * rows and how samples are read, reordered and scaled. Saving first makes the image compatible,
 * describes it by a TPortableMapInfo, and writes the header and then row after row. The format
 * classes at the end supply the identifiers, the supported formats and the choice of a format to
 * convert to.
 */
#include "ImageLib/codecs/portablemaps/ImagingPortableMaps.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/codecs/portablemaps/MapHeader.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/core/ImagingUtility.h"
#include "ImageLib/pixels/Rows.h"

#include <climits>

namespace imaging {
namespace {

using enum TImageFormat;

// A colour pixel in a float file takes 12 bytes, against the four floats of a TColorFPRec.
constexpr std::size_t FloatTripleSize = MapColorDepth * sizeof(float);

// Integer maps need a depth of 1 to 4, which picks the entry: wide samples of depth 3 give
// R16G16B16. BitCount must be set before this is called.
TImageFormat PixelFormatOf(const TPortableMapInfo& info)
{
    if (info.IsFloat())
        return info.Depth == 1 ? R32F : A32B32G32R32F;
    constexpr std::array Narrow{Gray8, A8Gray8, R8G8B8, A8R8G8B8};
    constexpr std::array Wide{Gray16, A16Gray16, R16G16B16, A16R16G16B16};
    return (info.HasWideSamples() ? Wide : Narrow).at(info.Depth - 1);
}

std::size_t PackedRowSize(const TPortableMapInfo& info)
{
    // Rows of a bitmap are padded to whole bytes: 10 pixels of one bit take (10 + 7) / 8 = 2
    // bytes. The cast comes first so that the product is not computed as an int.
    return (static_cast<std::size_t>(info.Width) * info.Depth * info.BitCount + CHAR_BIT - 1) / CHAR_BIT;
}

/// Takes integer samples from the file's order of bytes and channels to ours, or back.
void TurnSamples(const TPortableMapInfo& info, ByteSpan pixels)
{
    if (info.HasWideSamples() && info.IsBigEndian)
        SwapEndianWord(pixels);
    // The files hold red first and our formats blue first. Gray maps, with or without alpha, have
    // nothing to exchange.
    if (info.Depth >= MapColorDepth)
        SwapRedBlue(pixels, InfoOf(PixelFormatOf(info)));
}

// Stretches samples from 0..maxVal to the full range of the type: with a maximum of 100, a byte of
// 50 becomes 50 * 255 / 100 = 127. Samples must already be in the machine's byte order.
template <class Sample>
void ScaleSamples(ByteSpan samples, std::uint32_t maxVal)
{
    constexpr std::uint32_t Most = std::numeric_limits<Sample>::max();
    if (maxVal == Most)
        return;
    for (std::size_t at = 0; at < samples.size(); at += sizeof(Sample)) {
        const std::uint32_t value = platform::Load<Sample>(&samples[at]);
        // This bound also keeps the result within Sample, and the product within 32 bits: 65535 *
        // 65535 is still below 2^32.
        if (value > maxVal)
            RaiseImagingError("A sample of the portable map exceeds its maximum.");
        platform::Store(&samples[at], static_cast<Sample>(value * Most / maxVal));
    }
}

// Numbers are stored in the machine's byte order. ReadMapHeader leaves IsBigEndian false for plain
// maps, so TurnSamples does not swap them afterwards.
void ReadPlainSamples(ByteReader& in, const TPortableMapInfo& info, ByteSpan samples)
{
    MapTextReader text(in);
    if (info.HasWideSamples()) {
        for (std::size_t at = 0; at < samples.size(); at += sizeof(std::uint16_t))
            platform::Store(&samples[at], CheckedCast<std::uint16_t>(text.ReadNumber()));
    } else {
        // Digits of a bitmap may stand without blanks between them, so "0110" is four pixels and
        // not one number.
        for (std::uint8_t& sample : samples)
            sample = CheckedCast<std::uint8_t>(info.IsBitmap() ? text.ReadDigit() : text.ReadNumber());
    }
    text.ReturnUnreadBytes();
}

void ReadPackedBits(ByteReader& in, const TPortableMapInfo& info, TImageData& image)
{
    // Each packed row starts on a byte of its own, so the bits are expanded with the padded row
    // size as the stride.
    PixelBuffer packed(PackedRowSize(info) * info.Height);
    in.ReadAtMost(packed);
    Convert1To8(packed.data(), image.Bits.data(), info.Width, info.Height, PackedRowSize(info));
}

void ReadIntegerMap(ByteReader& in, const TPortableMapInfo& info, TImageData& image)
{
    if (!info.Binary())
        ReadPlainSamples(in, info, image.Bits);
    else if (info.IsBitmap())
        ReadPackedBits(in, info, image);
    else
        in.ReadAtMost(image.Bits);

    // Must come before the scaling, which compares and multiplies whole samples: the big-endian
    // bytes 1 and 0 mean 256, but load as 1 on a little-endian machine.
    TurnSamples(info, image.Bits);
    // Bilevel samples are 0 or 1 whatever maximum the header gives, so 1 becomes 255, and in a
    // bitmap the inversion below turns that into 0.
    if (info.HasWideSamples())
        ScaleSamples<std::uint16_t>(image.Bits, info.MaxVal);
    else
        ScaleSamples<std::uint8_t>(image.Bits, info.IsBilevel() ? 1 : info.MaxVal);
    // In a bitmap, unlike the other maps, 1 is black.
    if (info.IsBitmap())
        std::ranges::transform(image.Bits, image.Bits.begin(), std::bit_not<std::uint8_t>{});
}

/// Float maps, unlike the others, hold the bottom row first.
int ImageRowOf(const TPortableMapInfo& info, int fileRow)
{
    // In a float map of three rows, file row 0 is image row 2. The mapping is its own inverse, so
    // loading and saving share it.
    return info.IsFloat() ? info.Height - 1 - fileRow : fileRow;
}

void ReadFloatMap(ByteReader& in, const TPortableMapInfo& info, TImageData& image)
{
    // Colour rows are narrower in the file than in the image, so they go through a buffer of their
    // own.
    PixelBuffer row(PackedRowSize(info));
    for (int fileRow = 0; fileRow < info.Height; ++fileRow) {
        in.ReadOrZero(row);
        if (info.IsBigEndian)
            SwapEndianLongWord(row);
        std::uint8_t* pixel = image.Pixel(0, ImageRowOf(info, fileRow));
        if (info.Depth == 1) {
            std::ranges::copy(row, pixel);
            continue;
        }
        // The two positions advance at different rates: 12 bytes in the file's row for 16 in the
        // image.
        for (std::size_t at = 0; at < row.size(); at += FloatTripleSize, pixel += sizeof(TColorFPRec)) {
            std::memcpy(pixel, &row[at], FloatTripleSize);
            // The file has no alpha, so each pixel is made opaque.
            platform::Store(pixel + FloatTripleSize, 1.0f);
        }
    }
}

TPortableMapInfo MapInfoOf(const TImageData& image, char formatId)
{
    const TImageFormatInfo& format = image.Info();
    TPortableMapInfo info{.Width = image.Width,
                          .Height = image.Height,
                          .FormatId = formatId,
                          .BitCount = BytesPerChannel(format) * CHAR_BIT};
    // Float maps leave here with IsBigEndian still false, which agrees with the negative scale
    // that WriteMapHeader gives them.
    if (info.IsFloat()) {
        // Alpha has no place in a float map, so four channels are described as three.
        info.Depth = std::min(format.ChannelCount, MapColorDepth);
        info.TupleType = info.Depth == MapColorDepth ? MapTuple::RGBFP : MapTuple::GrayscaleFP;
        return info;
    }
    constexpr std::array ByDepth{MapTuple::Grayscale, MapTuple::GrayscaleAlpha, MapTuple::RGB,
                                 MapTuple::RGBAlpha};
    info.Depth = format.ChannelCount;
    info.TupleType = ByDepth.at(info.Depth - 1);
    // Samples are saved at full range: 8 bits give 255 and 16 bits give 65535.
    info.MaxVal = (1 << info.BitCount) - 1;
    // Binary samples are swapped by GatherRow on the way out. Plain ones must stay in the
    // machine's order, as WritePlainRow loads them as numbers.
    info.IsBigEndian = info.Binary();
    return info;
}

// Works on a copy, so the image keeps its own order. `row` must hold PackedRowSize bytes. Gray
// float rows take the second branch, where TurnSamples finds nothing to change.
void GatherRow(const TPortableMapInfo& info, ByteView pixels, ByteSpan row)
{
    if (info.TupleType == MapTuple::RGBFP) {
        for (int x = 0; x < info.Width; ++x)
            std::memcpy(&row[x * FloatTripleSize], &pixels[x * sizeof(TColorFPRec)], FloatTripleSize);
    } else {
        std::ranges::copy(pixels, row.begin());
        TurnSamples(info, row);
    }
}

void WritePlainRow(MapTextWriter& text, const TPortableMapInfo& info, ByteView row)
{
    // The inner loop advances `at`. Lines are broken between pixels only, so the channels of one
    // pixel stay together.
    for (std::size_t at = 0; at < row.size();) {
        text.BreakLongLine();
        for (int channel = 0; channel < info.Depth; ++channel, at += info.BitCount / CHAR_BIT)
            text.WriteMapText(
                std::to_string(info.HasWideSamples() ? platform::Load<std::uint16_t>(&row[at]) : row[at]),
                ' ');
    }
    text.Flush();
}

void SaveMapData(ByteWriter& out, const TPortableMapInfo& info, const TImageData& image)
{
    MapTextWriter text(out);
    // This flushes the header, which must reach `out` before the first binary row is written past
    // the text writer.
    WriteMapHeader(text, info);
    Bytes row(PackedRowSize(info));
    for (int fileRow = 0; fileRow < info.Height; ++fileRow) {
        GatherRow(info, image.Row(ImageRowOf(info, fileRow)), row);
        if (info.Binary())
            out.Write(row);
        else
            WritePlainRow(text, info, row);
    }
}

// True if 8 bits a channel would lose precision. Gray formats may have one byte for each channel,
// others up to four bytes a pixel: A8Gray8 is narrow with 2 bytes, while Gray16 with 2 and
// R16G16B16 with 6 are wide.
bool NeedsWideSamples(const TImageFormatInfo& info)
{
    return info.IsFloatingPoint ||
           info.BytesPerPixel > (info.HasGrayChannel ? info.ChannelCount : InfoOf(A8R8G8B8).BytesPerPixel);
}

} // namespace

// An empty list of formats makes the codec load only, as for the Portable Bit Map.
TPortableMapFileFormat::TPortableMapFileFormat(std::string_view name, std::string_view masks,
                                               std::string_view identifiers,
                                               std::initializer_list<TImageFormat> supportedFormats)
    : TImageFileFormat({.Name = name,
                        .Masks = masks,
                        .CanLoad = true,
                        .CanSave = !std::empty(supportedFormats),
                        .SupportedFormats = supportedFormats}),
      identifiers_(identifiers)
{
}

bool TPortableMapFileFormat::TestFormat(IOHandle handle) const
{
    // The blank after the identifier is required too, so text that merely begins with "P5" is not
    // taken for a map. Shorter input is refused.
    constexpr std::size_t MagicAndBlank = 3;
    const Bytes start = PeekInput(handle, MagicAndBlank);
    return start.size() == MagicAndBlank && start[0] == 'P' &&
           identifiers_.find(static_cast<char>(start[1])) != std::string::npos && IsMapBlank(start[2]);
}

bool TPortableMapFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    TPortableMapInfo info;
    if (!ReadMapHeader(in, info))
        return false;
    // The size of binary data follows from the header. A plain sample takes at least one
    // character, so there the sample count is a lower bound.
    if (info.Binary())
        ExpectSomePixels(in.Remaining(), CheckedProduct<std::int64_t>(PackedRowSize(info), info.Height));
    else
        in.Expect(info.SampleCount());

    TImageData& image = images.emplace_back();
    NewImage(info.Width, info.Height, PixelFormatOf(info), image);
    if (info.IsFloat())
        ReadFloatMap(in, info, image);
    else
        ReadIntegerMap(in, info, image);
    return true;
}

bool TPortableMapFileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    const CompatibleImage image = MakeCompatible(images[index]);
    if (!image)
        return false;
    const TImageFormatInfo& format = image->Info();
    // Chooses between the two identifiers: with "36", binary saving takes '6'; with "Ff", a single
    // channel takes 'f'. For "77" both are the same.
    const bool secondForm = format.IsFloatingPoint ? format.ChannelCount == 1 : SaveBinary != OptionFalse;
    ByteWriter out(GetCurrentIO(), handle);
    SaveMapData(out, MapInfoOf(*image, secondForm ? identifiers_.back() : identifiers_.front()), *image);
    return true;
}

TPBMFileFormat::TPBMFileFormat() : TPortableMapFileFormat("Portable Bit Map", "*.pbm", "14", {}) {}

TPGMFileFormat::TPGMFileFormat() : TPortableMapFileFormat("Portable Gray Map", "*.pgm", "25", {Gray8, Gray16})
{
    RegisterOption(OptionPgmSaveBinary, &SaveBinary);
}

void TPGMFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    ConvertImage(image, NeedsWideSamples(info) ? Gray16 : Gray8);
}

TPPMFileFormat::TPPMFileFormat()
    : TPortableMapFileFormat("Portable Pixel Map", "*.ppm", "36", {R8G8B8, R16G16B16})
{
    RegisterOption(OptionPpmSaveBinary, &SaveBinary);
}

void TPPMFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    ConvertImage(image, NeedsWideSamples(info) ? R16G16B16 : R8G8B8);
}

TPAMFileFormat::TPAMFileFormat()
    : TPortableMapFileFormat("Portable Arbitrary Map", "*.pam", "77",
                             {Gray8, A8Gray8, Gray16, A16Gray16, R8G8B8, A8R8G8B8, R16G16B16, A16R16G16B16})
{
}

void TPAMFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    // Gray goes to 16 bits without asking NeedsWideSamples; the test for width serves the colour
    // formats alone.
    if (info.HasGrayChannel)
        ConvertImage(image, info.HasAlphaChannel ? A16Gray16 : Gray16);
    else if (NeedsWideSamples(info))
        ConvertImage(image, info.HasAlphaChannel ? A16R16G16B16 : R16G16B16);
    else
        ConvertImage(image, info.HasAlphaChannel ? A8R8G8B8 : R8G8B8);
}

TPFMFileFormat::TPFMFileFormat()
    : TPortableMapFileFormat("Portable Float Map", "*.pfm", "Ff", {R32F, A32B32G32R32F})
{
}

void TPFMFileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    // An indexed image has its colours in the palette, so its channel count alone would not show
    // that it needs the colour form.
    ConvertImage(image, info.ChannelCount > 1 || info.IsIndexed ? A32B32G32R32F : R32F);
}

} // namespace imaging
