#include "ImageLib/codecs/portablemaps/MapHeader.h"

#include "ImageLib/core/ImagingError.h"
#include "platform/base/Text.h"

#include <charconv>

namespace imaging {
namespace {

struct TupleKind {
    std::string_view Name;
    int Depth;
};

/// In the order of MapTuple, without the kinds that only float maps have.
constexpr TupleKind TupleKinds[] = {
    {"INVALID", 0},         {"BLACKANDWHITE", 1}, {"GRAYSCALE", 1}, {"RGB", 3}, {"BLACKANDWHITE_ALPHA", 2},
    {"GRAYSCALE_ALPHA", 2}, {"RGB_ALPHA", 4},
};

constexpr int ByteValues = 256;
constexpr int LargestMaxVal = 65535;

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
    if (kind == std::end(TupleKinds) || kind->Depth != info.Depth)
        return false;
    info.TupleType = static_cast<MapTuple>(kind - TupleKinds);
    return text.ReadMapToken() == "ENDHDR";
}

void ReadFields(MapTextReader& text, TPortableMapInfo& info)
{
    const char id = info.FormatId;
    info.Width = text.ReadNumber();
    info.Height = text.ReadNumber();
    info.Depth = id == '3' || id == '6' || id == 'F' ? 3 : 1;
    if (info.IsFloat()) {
        std::string_view token = text.ReadMapToken();
        token.remove_prefix(token.starts_with('+') ? 1 : 0);
        double scale = 0;
        std::from_chars(token.data(), token.data() + token.size(), scale);
        info.IsBigEndian = scale > 0;
        info.TupleType = info.Depth == 3 ? MapTuple::RGBFP : MapTuple::GrayscaleFP;
        info.MaxVal = 1;
    } else if (id == '1' || id == '4') {
        info.TupleType = MapTuple::BlackAndWhite;
        info.MaxVal = 1;
    } else {
        info.TupleType = info.Depth == 3 ? MapTuple::RGB : MapTuple::Grayscale;
        info.MaxVal = text.ReadNumber();
    }
}

int BitCountOf(const TPortableMapInfo& info, std::int64_t dataSize)
{
    if (info.IsFloat())
        return 32;
    if (info.IsBilevel() && !info.HasPAMHeader())
        return 1;
    // Writers disagree on whether a maximum of 256 takes one byte or two, but the data tells.
    if (info.MaxVal == ByteValues && info.Binary() && dataSize / 2 == info.SampleCount())
        return 16;
    return info.MaxVal <= ByteValues ? 8 : 16;
}

} // namespace

bool MapTextReader::FillReadBuffer()
{
    position_ = 0;
    filled_ = in_.ReadAtMost(buffer_);
    return filled_ > 0;
}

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
    while (Peek() != EndOfInput && !IsMapBlank(Peek()))
        token_ += static_cast<char>(buffer_[position_++]);
    return token_;
}

int MapTextReader::ReadNumber()
{
    const std::string_view token = ReadMapToken();
    int number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error != std::errc{} || end != token.data() + token.size())
        RaiseImagingError("A number of the portable map is missing or not valid.");
    return number;
}

int MapTextReader::ReadDigit()
{
    SkipBlanksAndComments();
    if (Peek() == EndOfInput)
        RaiseImagingError("The portable map ends before its last pixel.");
    return buffer_[position_++] - '0';
}

void MapTextReader::SkipEndOfHeader()
{
    // Exactly one blank or line end: the first pixel may itself look like white space.
    const int separator = Peek();
    if (separator == EndOfInput)
        return;
    SkipCharacter();
    if (separator == '\r' && FirstLineEndsInCrLf() && Peek() == '\n')
        SkipCharacter();
}

void MapTextReader::ReturnUnreadBytes()
{
    in_.SeekTo(in_.Position() - static_cast<std::int64_t>(filled_ - position_));
    filled_ = position_ = 0;
}

bool ReadMapHeader(ByteReader& in, TPortableMapInfo& info)
{
    in.Skip(1);
    info = {.FormatId = static_cast<char>(in.U8())};
    MapTextReader text(in);
    if (!info.HasPAMHeader())
        ReadFields(text, info);
    else if (!ReadPamFields(text, info))
        return false;
    text.SkipEndOfHeader();
    text.ReturnUnreadBytes();

    if (info.Width < 1 || info.Height < 1 || info.MaxVal < 1 || info.MaxVal > LargestMaxVal ||
        info.TupleType == MapTuple::Invalid)
        return false;
    // Programs that end their lines in CR LF write their samples in the machine's order.
    if (!info.IsFloat())
        info.IsBigEndian = info.Binary() && !text.FirstLineEndsInCrLf();
    info.BitCount = BitCountOf(info, in.Remaining());
    return !info.IsBilevel() || info.BitCount <= 8;
}

void WriteMapHeader(ByteWriter& out, const TPortableMapInfo& info)
{
    if (info.HasPAMHeader()) {
        out.WriteText(fmt::format("P7\nWIDTH {}\nHEIGHT {}\nDEPTH {}\nMAXVAL {}\nTUPLTYPE {}\nENDHDR\n",
                                  info.Width, info.Height, info.Depth, info.MaxVal,
                                  TupleKinds[static_cast<int>(info.TupleType)].Name));
        return;
    }
    constexpr int LittleEndianScale = -1;
    out.WriteText(fmt::format("P{}\n{}\n{}\n{}\n", info.FormatId, info.Width, info.Height,
                              info.IsFloat() ? LittleEndianScale : info.MaxVal));
}

} // namespace imaging
