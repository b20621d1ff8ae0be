// zlib streams, a piece at a time.
#pragma once

#include "ImageLib/core/ImagingError.h"
#include "ImageLib/pixels/ImagingTypes.h"

#define ZLIB_CONST
#include <zlib.h>

namespace imaging {

class ECompressionError : public EImagingError {
public:
    using EImagingError::EImagingError;
};

class EDecompressionError : public EImagingError {
public:
    using EImagingError::EImagingError;
};

class Inflater {
public:
    /// No stream grows by more than this factor.
    static constexpr std::size_t GreatestRatio = 1032;

    explicit Inflater(ByteView compressed);
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    /// Fills the whole buffer or throws.
    void Read(ByteSpan buffer);
    /// Reads on to the end of the stream, where its checksum must agree, and throws unless it is there.
    void SkipToEnd();

private:
    z_stream stream_{};
};

class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Write(ByteView bytes) { Run(bytes, Z_NO_FLUSH); }
    Bytes Finish();

private:
    void Run(ByteView bytes, int flush);

    z_stream stream_{};
    Bytes compressed_;
};

} // namespace imaging
