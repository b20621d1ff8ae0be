/*
 * Parses and writes the headers of portable maps, and handles the numbers and digits of their
 * plain forms. ReadMapHeader takes the identifier straight from the ByteReader, reads the fields
 * through a MapTextReader and then hands back what was read ahead, so that the samples can be read
 * from the ByteReader. The sample size and byte order are worked out last, from the fields, the
 * line ends and the amount of data left. Writing collects text in a MapTextWriter, which must be
 * flushed before anything else goes to the same output.
 */
#include "ImageLib/codecs/portablemaps/MapHeader.h"

#include "ImageLib/core/ImagingError.h"
#include "platform/base/Text.h"

#include <charconv>

namespace imaging {
namespace {

struct TupleKind {
    std::string_view Name;
    // What DEPTH must say for this tuple type.
    int Depth;
};

/// In the order of MapTuple, without the kinds that only float maps have.
constexpr TupleKind TupleKinds[] = {
    {"INVALID", 0},         {"BLACKANDWHITE", 1}, {"GRAYSCALE", 1}, {"RGB", 3}, {"BLACKANDWHITE_ALPHA", 2},
    {"GRAYSCALE_ALPHA", 2}, {"RGB_ALPHA", 4},
};

constexpr int ByteValues = 256;
constexpr int LargestMaxVal = 65535;
constexpr std::size_t PlainLineLength = 65;

enum SampleBits : std::uint8_t { SingleBit = 1, ByteBits = 8, WordBits = 16, FloatBits = 32 };

// The fields must come in exactly this order, or the header is refused. A value that is no number
// throws instead; ranges are left to ReadMapHeader.
bool ReadPamFields(MapTextReader& text, TPortableMapInfo& info)
{
    for (const auto& [key, field] : {std::pair{"WIDTH", &info.Width},
                                     {"HEIGHT", &info.Height},
                                     {"DEPTH", &info.Depth},
                                     {"MAXVAL", &info.MaxVal}}) {
        if (text.ReadMapToken() != key)
            return false;
        *field = text.ReadNumber();
    }
    if (text.ReadMapToken() != "TUPLTYPE")
        return false;
    const std::string name = platform::ToUpperAscii(text.ReadMapToken());
    const TupleKind* kind = std::ranges::find(TupleKinds, name, &TupleKind::Name);
    // "INVALID" with a depth of 0 gets through here, and ReadMapHeader then refuses its tuple
    // type.
    if (kind == std::end(TupleKinds) || kind->Depth != info.Depth)
        return false;
    // The index is the value of the enum: "RGB" stands at 3, as MapTuple::RGB does.
    info.TupleType = static_cast<MapTuple>(kind - TupleKinds);
    return text.ReadMapToken() == "ENDHDR";
}

/// The sign of a float map's scale tells the byte order. What is no number counts as zero.
bool IsPositive(std::string_view token)
{
    // std::from_chars accepts a minus sign but no plus.
    token.remove_prefix(token.starts_with('+') ? 1 : 0);
    double scale = 0;
    std::from_chars(token.data(), token.data() + token.size(), scale);
    return scale > 0;
}

void ReadFields(MapTextReader& text, TPortableMapInfo& info)
{
    info.Width = text.ReadNumber();
    info.Height = text.ReadNumber();
    info.Depth = info.IsPixelMap() ? MapColorDepth : 1;
    // Kinds without a maximum in their header keep this 1, which passes the range check in
    // ReadMapHeader.
    info.MaxVal = 1;
    if (info.IsFloat()) {
        info.TupleType = info.IsPixelMap() ? MapTuple::RGBFP : MapTuple::GrayscaleFP;
        info.IsBigEndian = IsPositive(text.ReadMapToken());
    } else if (info.IsBitmap()) {
        info.TupleType = MapTuple::BlackAndWhite;
    } else {
        info.TupleType = info.IsPixelMap() ? MapTuple::RGB : MapTuple::Grayscale;
        info.MaxVal = text.ReadNumber();
    }
}

// `dataSize` is what follows the header. A binary gray map of 10 by 10 with a maximum of 256 gets
// words if 200 bytes follow, and bytes if 100 do.
SampleBits BitCountOf(const TPortableMapInfo& info, std::int64_t dataSize)
{
    if (info.IsFloat())
        return FloatBits;
    if (info.IsBitmap())
        return SingleBit;
    // Writers disagree on whether a maximum of 256 takes one byte or two, but the data tells.
    if (info.MaxVal == ByteValues && info.Binary() && dataSize / 2 == info.SampleCount())
        return WordBits;
    return info.MaxVal <= ByteValues ? ByteBits : WordBits;
}

} // namespace

// Overwrites the buffer, so it may run only once all of it has been consumed, as Peek ensures.
bool MapTextReader::FillReadBuffer()
{
    position_ = 0;
    filled_ = in_.ReadAtMost(buffer_);
    return filled_ > 0;
}

// Needs a Peek before it that found a character. The character is copied first, because the Peek
// for a line feed may refill the buffer. Only the first line end is recorded.
void MapTextReader::SkipCharacter()
{
    const int character = buffer_[position_++];
    if (firstLineEnd_ == LineEnd::NotSeen && (character == '\r' || character == '\n'))
        firstLineEnd_ = character == '\r' && Peek() == '\n' ? LineEnd::CrLf : LineEnd::Single;
}

void MapTextReader::SkipBlanksAndComments()
{
    bool inComment = false;
    for (int next = Peek(); next != EndOfInput; next = Peek()) {
        // A comment runs up to the line feed, which then counts as a blank; a carriage return
        // alone does not end it.
        inComment = next == '#' || (inComment && next != '\n');
        if (!inComment && !IsMapBlank(next))
            return;
        SkipCharacter();
    }
}

std::string_view MapTextReader::ReadMapToken()
{
    SkipBlanksAndComments();
    token_.clear();
    // A '#' inside a token belongs to it, since comments are looked for only before a token.
    while (Peek() != EndOfInput && !IsMapBlank(Peek()))
        token_ += static_cast<char>(buffer_[position_++]);
    return token_;
}

int MapTextReader::ReadNumber()
{
    const std::optional<int> number = platform::ParseDigits<int>(ReadMapToken());
    if (!number)
        RaiseImagingError("A number of the portable map is missing or not valid.");
    return *number;
}

int MapTextReader::ReadDigit()
{
    SkipBlanksAndComments();
    if (Peek() == EndOfInput)
        RaiseImagingError("The portable map ends before its last pixel.");
    // Other characters are not refused here: '2' gives 2, which ScaleSamples later finds to exceed
    // the maximum of 1.
    return buffer_[position_++] - '0';
}

void MapTextReader::SkipEndOfHeader()
{
    // Exactly one blank or line end: the first pixel may itself look like white space.
    const int separator = Peek();
    if (separator == EndOfInput)
        return;
    SkipCharacter();
    // If the first line did not end in CR LF, a line feed here is taken for the first sample, a
    // byte of 10.
    if (separator == '\r' && FirstLineEndsInCrLf() && Peek() == '\n')
        SkipCharacter();
}

void MapTextReader::ReturnUnreadBytes()
{
    // With 16384 bytes buffered and 15 consumed, the reader goes back by 16369.
    in_.SeekTo(in_.Position() - static_cast<std::int64_t>(filled_ - position_));
    // Emptying the buffer makes the next Peek read afresh from the new position.
    filled_ = position_ = 0;
}

void MapTextWriter::WriteMapText(std::string_view text, char separator)
{
    pending_ += text;
    pending_ += separator;
    lineLength_ = separator == '\n' ? 0 : lineLength_ + text.size() + 1;
}

void MapTextWriter::BreakLongLine()
{
    // Asked before a pixel is written, so a line may pass the limit by the length of that pixel.
    if (lineLength_ <= PlainLineLength)
        return;
    pending_ += '\n';
    lineLength_ = 1;
}

void MapTextWriter::Flush()
{
    out_.WriteText(pending_);
    pending_.clear();
}

bool ReadMapHeader(ByteReader& in, TPortableMapInfo& info)
{
    // The input must stand at the "P", which is passed over unchecked.
    in.Skip(1);
    info = {.FormatId = static_cast<char>(in.U8())};
    MapTextReader text(in);
    if (!info.HasPAMHeader())
        ReadFields(text, info);
    else if (!ReadPamFields(text, info))
        return false;
    text.SkipEndOfHeader();
    // Must precede the call to Remaining below, which would otherwise miss the bytes read ahead.
    text.ReturnUnreadBytes();

    // Depth needs no check of its own, as a valid tuple type has fixed it between 1 and 4.
    if (info.Width < 1 || info.Height < 1 || info.MaxVal < 1 || info.MaxVal > LargestMaxVal ||
        info.TupleType == MapTuple::Invalid)
        return false;
    // Programs that end their lines in CR LF write their samples in the machine's order.
    if (!info.IsFloat())
        info.IsBigEndian = info.Binary() && !text.FirstLineEndsInCrLf();
    info.BitCount = BitCountOf(info, in.Remaining());
    // Refuses black and white tuples of 16 bits, such as BLACKANDWHITE with a MAXVAL of 65535.
    return !info.IsBilevel() || !info.HasWideSamples();
}

void WriteMapHeader(MapTextWriter& text, const TPortableMapInfo& info)
{
    constexpr int LittleEndianScale = -1;
    // Lines end in a bare line feed, so ReadMapHeader will take binary integer samples for
    // big-endian, as MapInfoOf declares them.
    text.WriteMapText(fmt::format("P{}", info.FormatId));
    if (info.HasPAMHeader()) {
        // The float tuple types lie beyond the table, but their identifiers never lead here.
        text.WriteMapText(fmt::format("WIDTH {}\nHEIGHT {}\nDEPTH {}\nMAXVAL {}\nTUPLTYPE {}\nENDHDR",
                                      info.Width, info.Height, info.Depth, info.MaxVal,
                                      TupleKinds[static_cast<int>(info.TupleType)].Name));
    } else {
        // The third field is the scale in a float map, where a negative one means little-endian
        // samples.
        for (const int field : {info.Width, info.Height, info.IsFloat() ? LittleEndianScale : info.MaxVal})
            text.WriteMapText(std::to_string(field));
    }
    text.Flush();
}

} // namespace imaging
