// What is done to one row on its way into and out of a PNG datastream.
#pragma once

#include "ImageLib/codecs/png/Chunks.h"
#include "ImageLib/core/PixelBuffer.h"
#include "ImageLib/pixels/ImagingFormats.h"

namespace imaging {

enum class RowFilter : std::uint8_t { None, Sub, Up, Average, Paeth };

/// A row and the one above it, which starts as zeros. Each has a pixel of zeros before its start,
/// so the filters need no special case for the left edge.
class RowPair {
public:
    /// `unit` is the size of a pixel in bytes, rounded up.
    RowPair(std::size_t length, std::size_t unit);

    ByteSpan Current() { return {current_.data() + unit_, current_.size() - unit_}; }
    /// The current row becomes the one above.
    void Advance() { std::swap(current_, above_); }

    /// In place. Throws for a filter that does not exist.
    void UnfilterRow(RowFilter filter);
    void FilterRow(RowFilter filter, ByteSpan filtered) const;
    /// Takes the filter that leaves the smallest differences.
    RowFilter FilterRowAdaptive(ByteSpan filtered) const;

private:
    std::size_t unit_;
    PixelBuffer current_;
    PixelBuffer above_;
};

/// Between the image's order of bytes and the file's, which has red first and is big-endian. The
/// same exchange leads both ways.
void ExchangeByteOrder(ByteSpan pixels, const PngHeader& header, const TImageFormatInfo& info);

} // namespace imaging
