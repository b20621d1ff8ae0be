/*
 * Holds a picture either as the JPEG bytes it was loaded from or as redrawn pixels. Loading reads
 * just the header, for the size; drawing at another size decodes the bytes, averages the pixels
 * and keeps the result, which saving compresses again. Each change of content ends in Replace,
 * which tells the listener. Library calls go through the wrapper's Call, so a failure inside
 * libjpeg, or in a stream it writes to, comes out as an exception.
 */
#include "platform/base/JpegPicture.h"

#include "platform/base/Checked.h"
#include "platform/base/LibJpeg.h"

#include <jerror.h>

namespace platform {
namespace {

constexpr std::size_t Channels = 3;

void ReadHeader(JpegDecompressor& decompressor, const Bytes& jpeg)
{
    // The library keeps this pointer and copies nothing, so the bytes must stay in place for as
    // long as the decompressor reads.
    decompressor.Call(jpeg_mem_src, jpeg.data(), jpeg.size());
    decompressor.Call(jpeg_read_header, TRUE);
}

/// A few bytes can claim gigapixels, or thousands of scans that each visit all of them.
void LimitEffort(JpegDecompressor& decompressor, jpeg_progress_mgr& monitor, std::size_t dataSize)
{
    constexpr std::uint64_t MostPixelsPerByte = 8 * DCTSIZE2; // A block takes at least one bit.
    constexpr int MostScans = 64;

    // Checked from the header, before memory for pixels is taken. At 512 pixels a byte, 100 bytes
    // may claim 51200 pixels: 320 by 160 passes, 320 by 161 throws.
    if (std::uint64_t{decompressor->image_width} * decompressor->image_height > dataSize * MostPixelsPerByte)
        throw ELibJpegError(JERR_INPUT_EOF, decompressor->err->jpeg_message_table[JERR_INPUT_EOF]);
    // The library calls this while it works, also within jpeg_start_decompress, which takes in all
    // scans of a progressive file. Scan 64 still passes; scan 65 ends the call under way with an
    // error.
    monitor.progress_monitor = [](j_common_ptr info) {
        if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MostScans)
            ERREXIT(info, JERR_BAD_SCAN_SCRIPT);
    };
    decompressor->progress = &monitor;
}

/// The source positions that one target position covers; never none.
std::pair<std::size_t, std::size_t> Covered(std::size_t position, std::size_t sourceSize,
                                            std::size_t targetSize)
{
    const std::size_t first = position * sourceSize / targetSize;
    // Shrinking 10 to 4, position 1 covers 2 up to but not including 5, and position 2 goes on at
    // 5. Enlarging 2 to 4, position 0 would end at 0, so the maximum makes it end at 1; an empty
    // span would make the area zero, by which Stretched divides.
    return {first, std::max(first + 1, (position + 1) * sourceSize / targetSize)};
}

/// Each pixel becomes the mean of those that it covers.
Bytes Stretched(const Bytes& source, int sourceWidth, int sourceHeight, int width, int height)
{
    Bytes target;
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = Covered(y, sourceHeight, height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = Covered(x, sourceWidth, width);
            const std::size_t area = (bottom - top) * (right - left);
            for (std::size_t channel = 0; channel < Channels; ++channel) {
                // Starting at half the area rounds to the nearest: four samples with the sum 10
                // give (2 + 10) / 4 = 3, not 2.
                std::size_t sum = area / 2;
                for (std::size_t row = top; row < bottom; ++row)
                    for (std::size_t column = left; column < right; ++column)
                        sum += source[(row * sourceWidth + column) * Channels + channel];
                target.push_back(static_cast<std::uint8_t>(sum / area));
            }
        }
    }
    return target;
}

class StreamDestination : public jpeg_destination_mgr {
public:
    explicit StreamDestination(Stream& stream) : jpeg_destination_mgr{}, stream_(stream)
    {
        init_destination = [](j_compress_ptr info) { Flush(info, 0); };
        empty_output_buffer = [](j_compress_ptr info) -> boolean {
            // The library expects the whole buffer to go out here, whatever free_in_buffer says at
            // this moment.
            Flush(info, BufferSize);
            return TRUE;
        };
        // The last block is usually not full: with 1000 bytes still free, 3096 are written.
        term_destination = [](j_compress_ptr info) { Flush(info, BufferSize - info->dest->free_in_buffer); };
    }

private:
    static constexpr std::size_t BufferSize = 4096;

    static void Flush(j_compress_ptr info, std::size_t count)
    {
        auto& self = static_cast<StreamDestination&>(*info->dest);
        // The stream may throw, and an exception must not pass through the library's C frames, so
        // the write happens inside the callback body.
        RunJpegCallback(info, [&] { self.stream_.Write(ByteView(self.buffer_).first(count)); });
        self.next_output_byte = self.buffer_.data();
        self.free_in_buffer = BufferSize;
    }

    Stream& stream_;
    std::array<std::uint8_t, BufferSize> buffer_{};
};

void Compress(const Bytes& pixels, int width, int height, int quality, Stream& stream)
{
    StreamDestination destination(stream);
    JpegCompressor compressor;
    compressor->dest = &destination;
    compressor->image_width = width;
    compressor->image_height = height;
    compressor->input_components = Channels;
    compressor->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also bring their own
    // quality, so jpeg_set_quality has to follow.
    compressor.Call(jpeg_set_defaults);
    compressor.Call(jpeg_set_quality, quality, TRUE);
    compressor.Call(jpeg_start_compress, TRUE);
    while (compressor->next_scanline < compressor->image_height) {
        // Each written row advances next_scanline, which therefore serves as loop counter and row
        // index. The cast is for the library's signature only; it does not change the row.
        auto* row = const_cast<JSAMPROW>(&pixels[Channels * width * compressor->next_scanline]);
        compressor.Call(jpeg_write_scanlines, &row, 1);
    }
    compressor.Call(jpeg_finish_compress);
}

} // namespace

// A damaged body goes unnoticed until the picture is redrawn. When the header is rejected, the
// exception comes before Replace and the old picture stays.
void TJPEGImage::Load(Bytes jpeg)
{
    JpegDecompressor decompressor;
    ReadHeader(decompressor, jpeg);
    Replace({.Width = static_cast<int>(decompressor->image_width),
             .Height = static_cast<int>(decompressor->image_height),
             .Jpeg = std::move(jpeg)});
}

void TJPEGImage::Assign(const TJPEGImage& source)
{
    CompressionQuality = source.CompressionQuality;
    Replace(source.content_);
}

void TJPEGImage::AssignStretched(const TJPEGImage& source, int width, int height)
{
    if (source.Empty() || width <= 0 || height <= 0)
        return Replace({});
    // This is a separate copy, so Replace may overwrite the source when it is this very picture.
    const Content original = source.Decoded(width, height);
    Replace({.Width = width,
             .Height = height,
             .Pixels = Stretched(original.Pixels, original.Width, original.Height, width, height)});
}

void TJPEGImage::SaveToStream(Stream& stream) const
{
    if (content_.Pixels.empty())
        stream.Write(content_.Jpeg);
    else
        Compress(content_.Pixels, Width(), Height(), CompressionQuality, stream);
}

// Pixels that exist already are given at their full size. Otherwise there must be JPEG bytes, and
// both least sizes must be positive, since they are divisors.
TJPEGImage::Content TJPEGImage::Decoded(int leastWidth, int leastHeight) const
{
    if (!content_.Pixels.empty())
        return content_;

    // Declared before the decompressor, which points to it and so has to be destroyed first.
    jpeg_progress_mgr monitor{};
    JpegDecompressor decompressor;
    ReadHeader(decompressor, content_.Jpeg);
    LimitEffort(decompressor, monitor, content_.Jpeg.size());
    // Belongs between reading the header, which presets it, and starting; a grey picture then has
    // three channels too.
    decompressor->out_color_space = JCS_RGB;
    // The library shrinks by a power of two at no cost, and takes that much less memory.
    const unsigned surplus = std::clamp(std::min(Width() / leastWidth, Height() / leastHeight), 1, DCTSIZE);
    // For 1000 by 600 asked for at 150 by 150 the surplus is min(6, 4) = 4, which gives 250 by
    // 150. Rounding down to a power of two keeps both sides from falling below the size asked for.
    decompressor->scale_denom = std::bit_floor(surplus);
    decompressor.Call(jpeg_start_decompress);

    Content decoded{.Width = static_cast<int>(decompressor->output_width),
                    .Height = static_cast<int>(decompressor->output_height)};
    decoded.Pixels.resize(CheckedProduct<std::size_t>(decoded.Width, decoded.Height, Channels));
    while (decompressor->output_scanline < decompressor->output_height) {
        JSAMPROW row = &decoded.Pixels[Channels * decoded.Width * decompressor->output_scanline];
        decompressor.Call(jpeg_read_scanlines, &row, 1);
    }
    return decoded;
}

void TJPEGImage::Replace(Content content)
{
    // The listener is called last, so it already sees the new content.
    content_ = std::move(content);
    if (OnChange)
        OnChange();
}

} // namespace platform
