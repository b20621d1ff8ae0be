/*
 * Decodes and encodes JPEG through libjpeg, with the library's own readers and writers as source
 * and destination. The two public functions set up the callback objects, attach them to a libjpeg
 * object and leave the work to Decode or Encode, whose calls must keep the order that libjpeg
 * demands. While decoding, JpegSource feeds the data and ScanLimit stops files that order too much
 * work. Errors from libjpeg leave as EImagingError.
 */
#include "ImageLib/codecs/jpeg/JpegCoding.h"

#include "ImageLib/core/IccProfile.h"
#include "ImageLib/core/ImagingError.h"
#include "ImageLib/pixels/ImagingColors.h"
#include "platform/base/LibJpeg.h"

namespace imaging {
namespace {

using enum TImageFormat;
using platform::RunJpegCallback;

using Buffer = std::array<JOCTET, 16384>;

// The format class declares this constant as its largest side, so a libjpeg built with another
// limit must not compile.
static_assert(JpegSettings::LargestSide == JPEG_MAX_DIMENSION);

// Deriving from libjpeg's struct lets the callbacks cast info->src back to this object. The struct
// starts zeroed, so the buffer counts as empty and the first read calls Fill. Work that may throw
// runs inside RunJpegCallback, as C frames lie between it and the C++ caller.
class JpegSource : public jpeg_source_mgr {
public:
    explicit JpegSource(ByteReader& in) : jpeg_source_mgr{}, in_(in)
    {
        init_source = term_source = [](j_decompress_ptr) {};
        resync_to_restart = jpeg_resync_to_restart;
        fill_input_buffer = [](j_decompress_ptr info) -> boolean {
            RunJpegCallback(info, [info] { static_cast<JpegSource*>(info->src)->Fill(); });
            return TRUE;
        };
        skip_input_data = [](j_decompress_ptr info, long count) {
            RunJpegCallback(info, [=] { static_cast<JpegSource*>(info->src)->Skip(std::max(count, 0L)); });
        };
    }

    // Fill reads ahead: with 16384 bytes buffered and 10000 used, the reader moves back by 6384.
    // Once the input is exhausted, the buffer holds the made-up end marker, which never came from
    // the reader.
    void GiveBackUnread()
    {
        if (!exhausted_)
            in_.Skip(-static_cast<std::int64_t>(bytes_in_buffer));
    }

private:
    // When no data is left, libjpeg gets an end-of-image marker, so a file that is cut off comes
    // to an end instead of waiting for more. Further calls hand out the same marker.
    void Fill()
    {
        static constexpr std::array<JOCTET, 2> EndOfImage{0xFF, JPEG_EOI};
        const std::size_t count = in_.ReadAtMost(buffer_);
        exhausted_ = count == 0;
        next_input_byte = exhausted_ ? EndOfImage.data() : buffer_.data();
        bytes_in_buffer = exhausted_ ? EndOfImage.size() : count;
    }

    // To skip 1000 bytes with 300 buffered, 300 are dropped from the buffer and 700 in the reader,
    // but no more than remain there.
    void Skip(std::size_t count)
    {
        const std::size_t buffered = std::min(count, bytes_in_buffer);
        next_input_byte += buffered;
        bytes_in_buffer -= buffered;
        in_.Skip(std::min(static_cast<std::int64_t>(count - buffered), in_.Remaining()));
    }

    ByteReader& in_;
    Buffer buffer_;
    bool exhausted_ = false;
};

// Collects the output in a buffer that Drain writes out and then offers to libjpeg again as empty.
// Draining 0 bytes at the start just sets the pointers up.
class JpegDestination : public jpeg_destination_mgr {
public:
    explicit JpegDestination(ByteWriter& out) : jpeg_destination_mgr{}, out_(out)
    {
        init_destination = [](j_compress_ptr info) { Drain(info, 0); };
        empty_output_buffer = [](j_compress_ptr info) -> boolean {
            // libjpeg calls this when the buffer is full and does not keep free_in_buffer up to
            // date for it, so the whole size is written.
            Drain(info, sizeof(Buffer));
            return TRUE;
        };
        term_destination = [](j_compress_ptr info) {
            // At the end only the used part counts: with 16000 bytes free, 384 are written.
            Drain(info, sizeof(Buffer) - info->dest->free_in_buffer);
        };
    }

private:
    static void Drain(j_compress_ptr info, std::size_t count)
    {
        auto* self = static_cast<JpegDestination*>(info->dest);
        RunJpegCallback(info, [=] { self->out_.Write({self->buffer_.data(), count}); });
        self->next_output_byte = self->buffer_.data();
        self->free_in_buffer = self->buffer_.size();
    }

    ByteWriter& out_;
    Buffer buffer_;
};

/// A few bytes can order one more pass over all blocks of a huge progressive image, and a small
/// file can hold thousands of such orders. The allowance is ample for what any encoder writes.
class ScanLimit : public jpeg_progress_mgr {
public:
    // A file of 1,000,000 bytes may spend 50,000,000 + 64,000,000 blocks.
    explicit ScanLimit(std::int64_t inputSize)
        : jpeg_progress_mgr{}, blocksLeft_(FreeBlocks + BlocksPerByte * inputSize)
    {
        progress_monitor = [](j_common_ptr common) {
            auto* info = reinterpret_cast<j_decompress_ptr>(common);
            RunJpegCallback(info, [info] { static_cast<ScanLimit*>(info->progress)->Charge(*info); });
        };
    }

private:
    static constexpr std::int64_t FreeBlocks = 50'000'000;
    static constexpr std::int64_t BlocksPerByte = 64;
    /// Unlike the Huffman decoder, the arithmetic one works on when the data has run out.
    static constexpr std::int64_t ArithmeticCost = 5;

    // libjpeg reports progress many times during a scan, but the scan is charged once, in full,
    // when its number first appears. Numbers count from 1, so the initial 0 matches none.
    void Charge(const jpeg_decompress_struct& info)
    {
        if (std::exchange(scan_, info.input_scan_number) == info.input_scan_number)
            return;
        // An image of 1000 by 1000 with MCUs of 16 by 16 pixels and 6 blocks costs 63 * 63 * 6 =
        // 23,814. The first factor is widened so that the product cannot overflow an int.
        const std::int64_t blocks =
            std::int64_t{info.MCUs_per_row} * info.MCU_rows_in_scan * info.blocks_in_MCU;
        blocksLeft_ -= blocks * (info.arith_code ? ArithmeticCost : 1);
        if (blocksLeft_ < 0)
            RaiseImagingError("The JPEG data asks for far more work than its size can justify.");
    }

    std::int64_t blocksLeft_;
    int scan_ = 0;
};

// A profile is split over APP2 segments, each of which begins with this signature, its number
// counted from 1 and the number of segments.
constexpr int IccMarker = JPEG_APP0 + 2;
// The length is given because the closing zero byte belongs to the signature and would otherwise
// be lost.
constexpr std::string_view IccSignature{"ICC_PROFILE\0", 12};
constexpr std::size_t IccPrefixSize = IccSignature.size() + 2;
/// A segment's length field counts its own two bytes.
constexpr std::size_t MostIccBytesPerSegment = 0xFFFF - 2 - IccPrefixSize;
// Number and count take one byte each.
constexpr std::size_t MostIccSegments = 255;

// The length is tested first, so the signature, the number and the count can be read without
// leaving the segment.
bool IsIccSegment(const jpeg_marker_struct& marker)
{
    return marker.marker == IccMarker && marker.data_length >= IccPrefixSize &&
           platform::AsText({marker.data, IccSignature.size()}) == IccSignature;
}

/// The profile that the segments hold between them, in the order of their numbers. None when a
/// segment is missing or comes twice, or when their counts disagree.
Bytes JoinedIccProfile(const jpeg_marker_struct* markers)
{
    std::vector<const jpeg_marker_struct*> segments;
    for (const jpeg_marker_struct* marker = markers; marker; marker = marker->next) {
        if (!IsIccSegment(*marker))
            continue;
        const std::size_t number = marker->data[IccSignature.size()];
        const std::size_t count = marker->data[IccSignature.size() + 1];
        if (segments.empty())
            segments.resize(count);
        // The first segment fixes the count for the others. These tests must precede the index
        // below: with a count of 0 the list is empty, but then any number is either 0 or too
        // large.
        if (count != segments.size() || number == 0 || number > count || segments[number - 1])
            return {};
        segments[number - 1] = marker;
    }

    Bytes joined;
    for (const jpeg_marker_struct* segment : segments) {
        if (!segment)
            return {};
        platform::Append(joined, ByteView(segment->data, segment->data_length).subspan(IccPrefixSize));
    }
    return CheckedIccProfile(joined);
}

void WriteIccProfile(platform::JpegCompressor& encoder, ByteView profile)
{
    // Rounded up: 65,519 bytes fit one segment and 65,520 need two. A profile that needs more than
    // 255 is left out, since its count would not fit the byte.
    const std::size_t count = (profile.size() + MostIccBytesPerSegment - 1) / MostIccBytesPerSegment;
    if (count > MostIccSegments)
        return;
    Bytes segment;
    for (std::size_t number = 1; !profile.empty(); ++number) {
        const ByteView piece = profile.first(std::min(profile.size(), MostIccBytesPerSegment));
        profile = profile.subspan(piece.size());
        segment.assign(IccSignature.begin(), IccSignature.end());
        segment.push_back(static_cast<std::uint8_t>(number));
        segment.push_back(static_cast<std::uint8_t>(count));
        platform::Append(segment, piece);
        encoder.Call(jpeg_write_marker, IccMarker, segment.data(), static_cast<unsigned>(segment.size()));
    }
}

[[noreturn]] void RaiseJpegLibraryError(const platform::ELibJpegError& error)
{
    throw EImagingError(fmt::format("JPEG Error: {} ({})", error.Code(), error.what()));
}

// The extended colour spaces name the order in memory, which is blue first, so rows pass between
// libjpeg and the image without conversion.
J_COLOR_SPACE ColorSpaceOf(TImageFormat format)
{
    Require(format == Gray8 || format == R8G8B8 || format == A8R8G8B8, "JPEG has no such pixel format");
    return format == Gray8 ? JCS_GRAYSCALE : format == R8G8B8 ? JCS_EXT_BGR : JCS_EXT_BGRA;
}

/// Files store how much light an ink lets through, not how much ink there is.
void ConvertInvertedCmyk(ByteSpan row)
{
    // A pixel takes four bytes both as CMYK and as A8R8G8B8, so the row can be converted in place.
    for (std::uint8_t* pixel = row.data(); pixel != row.data() + row.size(); pixel += sizeof(TColor32))
        platform::Store(pixel, CMYKToRGB(~pixel[0], ~pixel[1], ~pixel[2], ~pixel[3]));
}

bool Decode(platform::JpegDecompressor& decoder, TImageData& image, JpegReading reading)
{
    // Only the segments asked for are kept, so other files decode as fast as before.
    if (reading.TakesIccProfile)
        decoder.Call(jpeg_save_markers, IccMarker, 0xFFFFU);
    // The request to save markers has to come before this call, which reads past them.
    decoder.Call(jpeg_read_header, TRUE);
    // libjpeg has now proposed an output space that suits the file. Only for RGB is it changed,
    // which must happen before decompression starts.
    const J_COLOR_SPACE space = decoder->out_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_CMYK)
        return false;
    if (space == JCS_RGB)
        decoder->out_color_space = ColorSpaceOf(reading.ColorFormat);
    NewImage(static_cast<int>(decoder->image_width), static_cast<int>(decoder->image_height),
             space == JCS_GRAYSCALE ? Gray8
             : space == JCS_CMYK    ? A8R8G8B8
                                    : reading.ColorFormat,
             image, PixelBuffer::Content::Undefined);
    // The markers are in the decoder's memory, which jpeg_finish_decompress releases, so the
    // profile is copied out now.
    if (reading.TakesIccProfile)
        image.IccProfile = JoinedIccProfile(decoder->marker_list);

    // A progressive image is held a second time, as coefficients. Zero would mean no limit.
    decoder->mem->max_memory_to_use = std::max<long>(static_cast<long>(LoadLimit::Remaining()), 1);
    // For a file of several scans this call reads them all, and ScanLimit may stop it here.
    decoder.Call(jpeg_start_decompress);
    while (decoder->output_scanline < decoder->output_height) {
        // libjpeg writes straight into the image, whose format was chosen above to match the
        // output space byte for byte. It advances output_scanline itself.
        const ByteSpan row = image.Row(static_cast<int>(decoder->output_scanline));
        JSAMPROW samples = row.data();
        decoder.Call(jpeg_read_scanlines, &samples, 1);
        if (space == JCS_CMYK)
            ConvertInvertedCmyk(row);
    }
    decoder.Call(jpeg_finish_decompress);
    return true;
}

void Encode(platform::JpegCompressor& encoder, const TImageData& image, JpegSettings settings)
{
    encoder->image_width = image.Width;
    encoder->image_height = image.Height;
    encoder->input_components = image.Info().BytesPerPixel;
    encoder->in_color_space = ColorSpaceOf(image.Format);
    // The defaults depend on in_color_space, so that is set first. They also overwrite quality and
    // scan settings, so those follow.
    encoder.Call(jpeg_set_defaults);
    encoder.Call(jpeg_set_quality, settings.Quality, TRUE);
    if (settings.Progressive)
        encoder.Call(jpeg_simple_progression);

    encoder.Call(jpeg_start_compress, TRUE);
    // libjpeg takes extra markers only between the start and the first row.
    WriteIccProfile(encoder, settings.IccProfile);
    while (encoder->next_scanline < encoder->image_height) {
        // libjpeg's interface knows no const, but it only reads these samples.
        auto* samples = const_cast<JSAMPROW>(image.Row(static_cast<int>(encoder->next_scanline)).data());
        encoder.Call(jpeg_write_scanlines, &samples, 1);
    }
    encoder.Call(jpeg_finish_compress);
}

} // namespace

bool DecodeJPEGStream(ByteReader& in, TImageData& image, JpegReading reading)
{
    // Source and limit are declared before the decoder, so they outlive it while it points to
    // them.
    JpegSource source(in);
    ScanLimit scanLimit(in.Remaining());
    try {
        platform::JpegDecompressor decoder;
        decoder->src = &source;
        decoder->progress = &scanLimit;
        const bool decoded = Decode(decoder, image, reading);
        // Leaves the reader just behind what libjpeg used, so that data after the image can still
        // be read. An exception skips this step.
        source.GiveBackUnread();
        return decoded;
    } catch (const platform::ELibJpegError& error) {
        RaiseJpegLibraryError(error);
    }
}

void EncodeJPEGStream(ByteWriter& out, const TImageData& image, JpegSettings settings)
{
    JpegDestination destination(out);
    try {
        platform::JpegCompressor encoder;
        encoder->dest = &destination;
        // Encode ends with jpeg_finish_compress, which drains the last part of the buffer through
        // the destination.
        Encode(encoder, image, settings);
    } catch (const platform::ELibJpegError& error) {
        RaiseJpegLibraryError(error);
    }
}

} // namespace imaging
