// The text of a portable map: its header, and the samples of the plain forms.
#pragma once

#include "ImageLib/core/ByteReader.h"
#include "ImageLib/core/ByteWriter.h"

#include <string>

namespace imaging {

/// Red, green and blue.
inline constexpr int MapColorDepth = 3;

enum class MapTuple {
    Invalid,
    BlackAndWhite,
    Grayscale,
    RGB,
    BlackAndWhiteAlpha,
    GrayscaleAlpha,
    RGBAlpha,
    GrayscaleFP,
    RGBFP
};

struct TPortableMapInfo {
    int Width = 0;
    int Height = 0;
    char FormatId = 0; ///< The character after the "P".
    int MaxVal = 0;
    int BitCount = 0; ///< Of one sample.
    int Depth = 0;    ///< The number of channels.
    MapTuple TupleType = MapTuple::Invalid;
    bool IsBigEndian = false;

    bool Binary() const { return FormatId > '3'; }
    bool HasPAMHeader() const { return FormatId == '7'; }
    bool IsFloat() const { return FormatId == 'F' || FormatId == 'f'; }
    bool IsBitmap() const { return FormatId == '1' || FormatId == '4'; }
    bool IsPixelMap() const { return FormatId == '3' || FormatId == '6' || FormatId == 'F'; }
    bool HasWideSamples() const { return BitCount == std::numeric_limits<std::uint16_t>::digits; }
    bool IsBilevel() const
    {
        return TupleType == MapTuple::BlackAndWhite || TupleType == MapTuple::BlackAndWhiteAlpha;
    }
    std::int64_t SampleCount() const { return CheckedProduct<std::int64_t>(Width, Height, Depth); }
};

/// Reads ahead, so `ReturnUnreadBytes` must come before the next use of the ByteReader.
class MapTextReader {
public:
    explicit MapTextReader(ByteReader& in) : in_(in) {}

    /// Empty at the end of the input; valid until the next call. What ends the token stays unread.
    std::string_view ReadMapToken();
    int ReadNumber();
    /// A pixel of a plain bitmap, which needs no blank before the next.
    int ReadDigit();
    void SkipEndOfHeader();
    void ReturnUnreadBytes();

    bool FirstLineEndsInCrLf() const { return firstLineEnd_ == LineEnd::CrLf; }

private:
    enum class LineEnd { NotSeen, Single, CrLf };
    static constexpr int EndOfInput = -1;
    static constexpr std::size_t BufferSize = 16384;

    bool FillReadBuffer();
    int Peek() { return position_ < filled_ || FillReadBuffer() ? buffer_[position_] : EndOfInput; }
    void SkipCharacter();
    void SkipBlanksAndComments();

    ByteReader& in_;
    std::array<std::uint8_t, BufferSize> buffer_{};
    std::size_t filled_ = 0;
    std::size_t position_ = 0;
    std::string token_;
    LineEnd firstLineEnd_ = LineEnd::NotSeen;
};

/// Collects text, so `Flush` must come before the next use of the ByteWriter.
class MapTextWriter {
public:
    explicit MapTextWriter(ByteWriter& out) : out_(out) {}

    void WriteMapText(std::string_view text, char separator = '\n');
    /// Plain samples are broken into lines by length alone, whatever the rows of the image.
    void BreakLongLine();
    void Flush();

private:
    ByteWriter& out_;
    std::string pending_;
    std::size_t lineLength_ = 0;
};

constexpr bool IsMapBlank(int character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

/// Gives false for a header that is not valid; otherwise `in` stands at the samples.
bool ReadMapHeader(ByteReader& in, TPortableMapInfo& info);
void WriteMapHeader(MapTextWriter& text, const TPortableMapInfo& info);

} // namespace imaging
