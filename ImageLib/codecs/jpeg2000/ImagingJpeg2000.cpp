/*
 * Loads and saves JPEG 2000 by running OpenJPEG on a copy of the file in memory. For loading, the
 * signature picks the codec, the rest of the input goes into a MemoryFile, Decode gives the planes
 * and MergeComponents makes the image of them. For saving, Encode fills a MemoryFile from the
 * pixels, and the output is written only once that has succeeded. The callbacks share the
 * MemoryFile with the codec through the stream, and after loading its position tells where the
 * input goes on.
 */
#include "ImageLib/codecs/jpeg2000/ImagingJpeg2000.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/codecs/jpeg2000/Components.h"
#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"
#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/Imaging.h"
#include "ImageLib/pixels/Rows.h"

#include <algorithm>
#include <new>

namespace imaging {
namespace {

using namespace std::string_view_literals;
using enum TImageFormat;
using jpeg2000::Planes;

using Codec = platform::Handle<opj_codec_t, opj_destroy_codec>;
using LibraryStream = platform::Handle<opj_stream_t, opj_stream_destroy>;

// The sv suffix matters: the text begins with zero bytes, at which a view made from a plain
// pointer would end.
constexpr std::string_view FileSignature = "\0\0\0\x0CjP  "sv;
constexpr std::string_view CodeStreamSignature = "\xFF\x4F\xFF\x51"sv;
constexpr int MostResolutions = 6;
constexpr int BestQuality = 100;

// LoadImages reads from the handle right after this, so the peek has to leave the position alone.
// Input shorter than a signature cannot match it.
OPJ_CODEC_FORMAT GetJpeg2000FileType(IOHandle handle)
{
    const Bytes start = PeekInput(handle, FileSignature.size());
    if (platform::AsText(start) == FileSignature)
        return OPJ_CODEC_JP2;
    return platform::AsText(start).starts_with(CodeStreamSignature) ? OPJ_CODEC_J2K : OPJ_CODEC_UNKNOWN;
}

/// The library reads and writes in memory, so no failure of a file has to pass through its frames.
struct MemoryFile {
    Bytes Content;
    // May lie beyond the content after a seek or a skip. A read then answers the end, and a write
    // first enlarges the content.
    std::size_t Position = 0;
};

/// What a read or a write answers at the end or for a failure.
constexpr auto NoBytes = static_cast<OPJ_SIZE_T>(-1);

OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T count, void* context)
{
    auto& file = *static_cast<MemoryFile*>(context);
    if (file.Position >= file.Content.size())
        return NoBytes;
    count = std::min(count, file.Content.size() - file.Position);
    std::memcpy(buffer, file.Content.data() + file.Position, count);
    file.Position += count;
    return count;
}

OPJ_SIZE_T WriteMemory(void* buffer, OPJ_SIZE_T count, void* context)
{
    auto& file = *static_cast<MemoryFile*>(context);
    try {
        // The library goes back to fill in lengths, and writing there must not cut off what
        // follows: with 100 bytes and 8 written at 40, the size stays 100. A failed allocation is
        // caught here because no exception may cross the library's C code.
        file.Content.resize(std::max(file.Content.size(), file.Position + count));
    } catch (const std::exception&) {
        return NoBytes;
    }
    std::memcpy(file.Content.data() + file.Position, buffer, count);
    file.Position += count;
    return count;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T position, void* context)
{
    if (position < 0)
        return OPJ_FALSE;
    static_cast<MemoryFile*>(context)->Position = position;
    return OPJ_TRUE;
}

OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* context)
{
    // A negative count wraps in the unsigned sum and comes out right when cast back: 10 and -20
    // give -10, which SeekMemory refuses.
    const auto position = static_cast<OPJ_OFF_T>(static_cast<MemoryFile*>(context)->Position + count);
    return SeekMemory(position, context) ? count : -1;
}

enum class Direction { Read, Write };

LibraryStream OpenStream(MemoryFile& file, Direction direction)
{
    // Without room to read ahead, the position tells how much the decoder has consumed.
    LibraryStream stream(direction == Direction::Read ? opj_stream_create(1, OPJ_STREAM_READ)
                                                      : opj_stream_default_create(OPJ_STREAM_WRITE));
    if (!stream)
        throw std::bad_alloc();
    // Without a function to free it, the stream only borrows the file, which has to outlive it.
    opj_stream_set_user_data(stream.get(), &file, nullptr);
    opj_stream_set_user_data_length(stream.get(), file.Content.size());
    opj_stream_set_read_function(stream.get(), ReadMemory);
    opj_stream_set_write_function(stream.get(), WriteMemory);
    opj_stream_set_seek_function(stream.get(), SeekMemory);
    opj_stream_set_skip_function(stream.get(), SkipMemory);
    return stream;
}

void CheckPlanesFit(const opj_image_t& planes, std::size_t fileSize)
{
    // Counts subsampled components at full size too, so this is an upper bound. 4000 x 3000 with 3
    // components is 36,000,000 samples, or 144,000,000 bytes at 4 each.
    const auto samples =
        CheckedProduct<std::size_t>(planes.x1 - planes.x0, planes.y1 - planes.y0, planes.numcomps);

    // A few bytes can describe a blank image of any size, and the library works through all of it.
    constexpr Packing WaveletPacking{.BestRatio = 1024, .SmallImage = std::int64_t{1} << 27};
    ExpectSomePixels(CheckedCast<std::int64_t>(fileSize), CheckedCast<std::int64_t>(samples), WaveletPacking);

    // The library takes the memory for its planes itself, unseen by the load limit.
    if (samples > LoadLimit::Remaining() / sizeof(OPJ_INT32))
        throw ELoadLimitExceeded("The image needs more memory than one load may take.");
}

Planes Decode(MemoryFile& file, OPJ_CODEC_FORMAT type)
{
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    const LibraryStream stream = OpenStream(file, Direction::Read);
    const Codec codec(opj_create_decompress(type));
    if (!codec || !opj_setup_decoder(codec.get(), &parameters))
        return nullptr;

    opj_image_t* header = nullptr;
    const bool hasHeader = opj_read_header(stream.get(), codec.get(), &header);
    // Takes the header over before either check, so that it is freed on each way out.
    Planes planes(header);
    if (!hasHeader || !planes)
        return nullptr;
    // Has to stand between the header and the decoding: the size is known by now, and the memory
    // for the samples is not yet taken.
    CheckPlanesFit(*planes, file.Content.size());
    return opj_decode(codec.get(), stream.get(), planes.get()) ? std::move(planes) : nullptr;
}

/// How many times smaller than its pixels the file is to be.
float CompressionRate(const TImageData& image, int quality)
{
    constexpr int HeaderBytes = 550;
    constexpr int BytesPerFurtherComponent = 142;
    // The share of the size falls with the square of the distance from a quality beyond the best.
    constexpr int UnreachedQuality = 115;
    constexpr double ShareScale = 100;
    const double size = image.Size();
    // Qualities from 1 to 100 keep this at 15 or more, so the square cannot be zero.
    // ValidateOptions sees to that range.
    const double distance = UnreachedQuality - quality;
    const auto share = static_cast<float>(ShareScale / (distance * distance));
    const auto goal = static_cast<float>(size * share + HeaderBytes +
                                         BytesPerFurtherComponent * (image.Info().ChannelCount - 1));
    // Quality 80 gives a share of 100 / (35 * 35), about 0.082. For 1000 x 1000 pixels of R8G8B8,
    // which are 3,000,000 bytes, the goal is about 244,898 + 550 + 284 = 245,732 bytes, a rate of
    // about 12.2.
    return static_cast<float>(1 / (goal / size));
}

/// A rate of zero keeps every bit.
bool Encode(const TImageData& image, OPJ_CODEC_FORMAT type, float rate, MemoryFile& file)
{
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.cp_disto_alloc = 1;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = rate;
    parameters.cod_format = type == OPJ_CODEC_JP2 ? 1 : 0;
    // Each resolution halves the image, and the last must still have a pixel.
    const auto shorterSide = static_cast<unsigned>(std::min(image.Width, image.Height));
    // A shorter side of 5 has a bit width of 3 and gives 3 resolutions; from 32 on, the limit of 6
    // holds.
    parameters.numresolution = std::min(MostResolutions, static_cast<int>(std::bit_width(shorterSide)));

    const Planes planes = jpeg2000::SplitIntoComponents(image);
    const LibraryStream stream = OpenStream(file, Direction::Write);
    const Codec codec(opj_create_compress(type));
    // The library needs these calls in this order, and the first that fails ends the chain. A JP2
    // is complete only after opj_end_compress, which goes back to enter the length of the code
    // stream.
    return codec && opj_setup_encoder(codec.get(), &parameters, planes.get()) &&
           opj_start_compress(codec.get(), planes.get(), stream.get()) &&
           opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

// Each test narrows what reaches the next, so their order matters: floating point is settled
// before gray, and the depth decides only for what is neither gray nor indexed.
TImageFormat NearestSupported(const TImageFormatInfo& info)
{
    if (info.IsFloatingPoint)
        return info.ChannelCount == 1 ? Gray16 : A16R16G16B16;
    if (info.HasGrayChannel)
        return info.HasAlphaChannel ? A16Gray16 : Gray16;
    // The colours of a palette may carry alpha, so the format with alpha is taken.
    if (info.IsIndexed)
        return A8R8G8B8;
    if (BytesPerChannel(info) > 1)
        return info.HasAlphaChannel ? A16R16G16B16 : R16G16B16;
    return info.HasAlphaChannel ? A8R8G8B8 : R8G8B8;
}

} // namespace

TJpeg2000FileFormat::TJpeg2000FileFormat()
    : TImageFileFormat({.Name = "JPEG 2000 Image",
                        .Masks = "*.jp2,*.j2k,*.j2c,*.jpx,*.jpc",
                        .CanLoad = true,
                        .CanSave = true,
                        .SupportedFormats = {Gray8, A8Gray8, Gray16, A16Gray16, R8G8B8, A8R8G8B8, R16G16B16,
                                             A16R16G16B16}})
{
    RegisterOption(OptionJpeg2000Quality, &Quality);
    RegisterOption(OptionJpeg2000LosslessCompression, &LosslessCompression);
}

bool TJpeg2000FileFormat::TestFormat(IOHandle handle) const
{
    return GetJpeg2000FileType(handle) != OPJ_CODEC_UNKNOWN;
}

bool TJpeg2000FileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    const OPJ_CODEC_FORMAT type = GetJpeg2000FileType(handle);
    ByteReader in(GetCurrentIO(), handle);
    const std::int64_t start = in.Position();
    MemoryFile file{in.ReadBytes(in.Remaining())};

    const Planes planes = Decode(file, type);
    if (!planes || !jpeg2000::MergeComponents(*planes, images.emplace_back()))
        return false;
    // The library hands over a JP2's profile as the file stores it, and applies none.
    images.back().IccProfile = CheckedIccProfile({planes->icc_profile_buf, planes->icc_profile_len});
    // The position counts from where the image began. A skip may have taken it past the content,
    // hence the smaller of the two: 120 in 100 bytes leaves the input at start + 100.
    in.SeekTo(CheckedSum<std::int64_t>(start, std::min(file.Position, file.Content.size())));
    return true;
}

bool TJpeg2000FileFormat::SaveImages(IOHandle handle, ImageSpan images, int index)
{
    const CompatibleImage image = MakeCompatible(images[index]);
    if (!image)
        return false;

    MemoryFile file;
    const float rate = LosslessCompression ? 0 : CompressionRate(*image, Quality);
    if (!Encode(*image, CodeStreamOnly ? OPJ_CODEC_J2K : OPJ_CODEC_JP2, rate, file))
        return false;
    ByteWriter(GetCurrentIO(), handle).Write(file.Content);
    return true;
}

void TJpeg2000FileFormat::ConvertToSupported(TImageData& image, const TImageFormatInfo& info) const
{
    ConvertImage(image, NearestSupported(info));
}

void TJpeg2000FileFormat::ValidateOptions()
{
    ResetUnlessWithin(Quality, 1, BestQuality, DefaultQuality);
}

} // namespace imaging
