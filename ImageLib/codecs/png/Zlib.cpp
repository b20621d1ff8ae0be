/*
 * Wraps zlib's inflate and deflate so that their failures become exceptions of the matching type.
 * Inflater borrows the compressed bytes, which must outlive it, and gives output on demand;
 * Deflater collects its output until Finish.
 */
#include "ImageLib/codecs/png/Zlib.h"

namespace imaging {
namespace {

template <class Error>
void Check(int result, const z_stream& stream)
{
    // Z_BUF_ERROR, which means no progress, is an error here too, so SkipToEnd cannot spin on
    // input that has run out.
    if (result != Z_OK && result != Z_STREAM_END)
        throw Error(fmt::format("zlib: {}", stream.msg ? stream.msg : zError(result)));
}

} // namespace

Inflater::Inflater(ByteView compressed)
{
    stream_.next_in = compressed.data();
    stream_.avail_in = CheckedCast<uInt>(compressed.size());
    Check<EDecompressionError>(inflateInit(&stream_), stream_);
}

void Inflater::Read(ByteSpan buffer)
{
    stream_.next_out = buffer.data();
    stream_.avail_out = CheckedCast<uInt>(buffer.size());
    Check<EDecompressionError>(inflate(&stream_, Z_NO_FLUSH), stream_);
    // A stream that ends early passes Check as Z_STREAM_END; only the unfilled space shows it.
    if (stream_.avail_out > 0)
        throw EDecompressionError("The image data is shorter than the frame.");
}

void Inflater::SkipToEnd()
{
    std::array<std::uint8_t, 32768> piece;
    for (int result = Z_OK; result != Z_STREAM_END;) {
        stream_.next_out = piece.data();
        stream_.avail_out = piece.size();
        result = inflate(&stream_, Z_NO_FLUSH);
        Check<EDecompressionError>(result, stream_);
    }
}

Deflater::Deflater(int level)
{
    Check<ECompressionError>(deflateInit(&stream_, level), stream_);
}

void Deflater::Run(ByteView bytes, int flush)
{
    stream_.next_in = bytes.data();
    stream_.avail_in = CheckedCast<uInt>(bytes.size());
    std::array<std::uint8_t, 32768> piece;
    int result = Z_OK;
    // Without Z_FINISH it is enough that the input is taken in, as zlib may hold output back for a
    // later call. With it, the loop runs until the stream is closed.
    while (flush == Z_FINISH ? result != Z_STREAM_END : stream_.avail_in > 0) {
        stream_.next_out = piece.data();
        stream_.avail_out = piece.size();
        result = deflate(&stream_, flush);
        Check<ECompressionError>(result, stream_);
        platform::Append(compressed_, {piece.data(), stream_.next_out});
    }
}

Bytes Deflater::Finish()
{
    Run({}, Z_FINISH);
    return std::move(compressed_);
}

} // namespace imaging
