/*
 * Finds, recognises and writes the marker segments of a JPEG. TJPEGHeaderParser checks the start
 * marker, and then each MoveNext finds a marker, reads its length and either skips the data or
 * returns them as a segment. It keeps its own position and read window, so callers may move the
 * stream between calls. The segment tests compare marker and signature, and the writing functions
 * all end in WriteJPEGSegmentBuffer.
 */
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"
#include "platform/base/Checked.h"

namespace metadata {

using namespace platform;
using namespace std::string_view_literals;

namespace {

constexpr std::uint8_t MarkerPrefix = 0xFF;
constexpr int MarkerSize = 2;
constexpr int LengthSize = 2;

// The fields of a JFIF segment behind its signature and its two-byte version.
constexpr std::size_t JFIFUnitsAt = 7;
constexpr std::size_t JFIFXDensityAt = 8;
constexpr std::size_t JFIFYDensityAt = 10;
// The densities end at byte 12, and two one-byte thumbnail dimensions follow them.
constexpr std::size_t JFIFLeastSize = 14;

// TEM, the restart markers, SOI and EOI stand alone. Reading a length behind one of them would
// take the bytes of whatever comes next for a size.
bool HasLengthField(JPEGMarker marker)
{
    return marker > JPEGMarker::TEM && (marker < JPEGMarker::RST0 || marker > JPEGMarker::EOI);
}

bool IsSegmentWith(const TUserJPEGSegment& segment, JPEGMarker marker, std::string_view signature)
{
    TUserMemoryStream data(segment.Data);
    return segment.MarkerNum == marker && HasSignature(data, signature, false);
}

} // namespace

// The set has a bit for every byte value, so Contains can also be asked about markers that the
// enumeration does not name.
TJPEGMarkers::TJPEGMarkers(std::initializer_list<JPEGMarker> markers)
{
    for (const JPEGMarker marker : markers)
        bits_.set(static_cast<std::size_t>(marker));
}

bool HasSignature(Stream& stream, std::string_view signature, bool skip)
{
    if (signature.empty())
        return true;
    const std::int64_t start = stream.Position();
    // Checked before reading, so that a short stream is a plain mismatch. The six bytes of the
    // Exif header need a stream with at least seven left.
    if (stream.Size() - start <= std::ssize(signature))
        return false;
    const bool matches = AsText(ReadBytes(stream, std::ssize(signature))) == signature;
    if (!matches || !skip)
        stream.SetPosition(start);
    return matches;
}

bool HasJPEGHeader(Stream& stream, bool skip)
{
    return HasSignature(stream, JPEGHeader, skip);
}

bool HasExifHeader(Stream& stream, bool skip)
{
    return HasSignature(stream, ExifHeader, skip);
}

bool HasXMPHeader(Stream& stream, bool skip)
{
    return HasSignature(stream, XMPHeader, skip);
}

bool TUserJPEGSegment::IsJFIF() const
{
    return Data.size() >= JFIFLeastSize && IsSegmentWith(*this, JPEGMarker::APP0, JFIFHeader);
}

std::optional<TJFIFDensity> TUserJPEGSegment::Density() const
{
    if (!IsJFIF())
        return std::nullopt;
    const TJFIFDensity density{static_cast<TJFIFDensity::Unit>(Data[JFIFUnitsAt]),
                               LoadBE<std::uint16_t>(&Data[JFIFXDensityAt]),
                               LoadBE<std::uint16_t>(&Data[JFIFYDensityAt])};
    // The unit comes unchecked from the file, so any value other than these two gives no density.
    const bool perLength =
        density.Units == TJFIFDensity::DotsPerInch || density.Units == TJFIFDensity::DotsPerCentimetre;
    return perLength && density.X >= 1 && density.Y >= 1 ? std::optional(density) : std::nullopt;
}

void TUserJPEGSegment::SetDensity(TJFIFDensity density)
{
    Require(IsJFIF(), "a JFIF segment");
    Data[JFIFUnitsAt] = density.Units;
    StoreBE(&Data[JFIFXDensityAt], density.X);
    StoreBE(&Data[JFIFYDensityAt], density.Y);
}

bool TUserJPEGSegment::IsExif() const
{
    return IsSegmentWith(*this, JPEGMarker::APP1, ExifHeader);
}

bool TUserJPEGSegment::IsXMP() const
{
    return IsSegmentWith(*this, JPEGMarker::APP1, XMPHeader);
}

bool TUserJPEGSegment::IsICCProfile() const
{
    return IsSegmentWith(*this, JPEGMarker::APP2, ICCProfileHeader);
}

bool TUserJPEGSegment::IsPhotoshopResources() const
{
    return IsSegmentWith(*this, JPEGMarker::APP13, PhotoshopHeader);
}

bool TUserJPEGSegment::IsAdobeApp13() const
{
    return AdobeBlocks().BlockStart != TAdobeApp13Enumerator::NoBlocks;
}

TAdobeApp13Enumerator TUserJPEGSegment::AdobeBlocks() const
{
    // The longer signature has 19 characters, so one byte at least follows either of them. Blocks
    // start at 14 behind the newer signature and at 19 behind the older one.
    constexpr std::size_t LeastSize = 20;
    if (MarkerNum == JPEGMarker::APP13 && Data.size() >= LeastSize)
        for (const std::string_view signature : {PhotoshopHeader, "Adobe_Photoshop2.5:"sv})
            if (AsText(Data).starts_with(signature))
                return {Data, std::ssize(signature)};
    return {Data};
}

std::int64_t TFoundJPEGSegment::TotalSize() const
{
    // A segment with 14 data bytes takes 18, the end-of-image marker only 2. For SOS this covers
    // the scan header, not the entropy-coded data behind it.
    return MarkerSize + (HasLengthField(MarkerNum) ? LengthSize : 0) + std::ssize(Data);
}

TJPEGHeaderParser::TJPEGHeaderParser(Stream& stream, TJPEGMarkers wanted)
    : stream_(stream), wanted_(wanted), position_(stream.Position())
{
    const std::array start{NextByte(), NextByte()};
    if (AsText(start) != JPEGHeader)
        throw EInvalidJPEGHeader();
}

bool TJPEGHeaderParser::MoveNext()
{
    current_ = {};
    while ((lastMarker_ = NextMarker())) {
        const JPEGMarker marker = *lastMarker_;
        // The position is just behind the marker byte here, so this finds the last FF in front of
        // it and leaves out any fill bytes. It has to be taken before the length is read, which
        // moves the position on.
        const std::int64_t offset = position_ - MarkerSize;
        const std::size_t length = HasLengthField(marker) ? NextDataLength() : 0;
        const std::int64_t dataStart = position_;
        position_ += length;
        if (wanted_.Contains(marker)) {
            // Filling the window has left the stream somewhere else. Reading from here also puts
            // it right behind the segment, which GetJPEGDataSize relies on.
            stream_.SetPosition(dataStart);
            current_ = {{marker, ReadBytes(stream_, length)}, offset};
            return true;
        }
    }
    return false;
}

std::optional<std::uint8_t> TJPEGHeaderParser::TryNextByte()
{
    constexpr std::size_t WindowSize = 4096;
    // A skipped segment may put the position far beyond the window, which is then refilled from
    // there without reading the bytes between. At the end of the stream the window stays empty.
    if (position_ >= windowStart_ + std::ssize(window_)) {
        windowStart_ = position_;
        stream_.SetPosition(position_);
        window_.resize(WindowSize);
        window_.resize(stream_.Read(window_));
        if (window_.empty())
            return std::nullopt;
    }
    return window_[position_++ - windowStart_];
}

std::uint8_t TJPEGHeaderParser::NextByte()
{
    if (const auto byte = TryNextByte())
        return *byte;
    throw EReadError();
}

std::optional<JPEGMarker> TJPEGHeaderParser::NextMarker()
{
    if (!lastMarker_ || lastMarker_ == JPEGMarker::EOI)
        return std::nullopt;
    std::uint8_t byte = NextByte();
    // Entropy-coded data may well begin with FF, so the scan header decides, not the byte.
    if (lastMarker_ == JPEGMarker::SOS) {
        // Gives back the byte just taken, which belongs to the scan and may be the FF of the end
        // marker. The scan is searched only if EOI is wanted; otherwise the walk ends here.
        --position_;
        return wanted_.Contains(JPEGMarker::EOI) && FindEndOfImage() ? std::optional(JPEGMarker::EOI)
                                                                     : std::nullopt;
    }
    // Decoders pass over stray bytes between segments. Stopping at one would lose the metadata behind it.
    while (byte != MarkerPrefix) {
        const auto next = TryNextByte();
        if (!next)
            return std::nullopt;
        byte = *next;
    }
    // A marker may have several FF bytes in front of it: FF FF E1 is an APP1.
    while (byte == MarkerPrefix)
        byte = NextByte();
    return JPEGMarker{byte};
}

bool TJPEGHeaderParser::FindEndOfImage()
{
    std::uint8_t previous = 0;
    while (const auto byte = TryNextByte()) {
        // A stuffed FF 00 or a restart marker inside the scan does not match, so the search runs
        // on past it.
        if (previous == MarkerPrefix && JPEGMarker{*byte} == JPEGMarker::EOI)
            return true;
        previous = *byte;
    }
    return false;
}

std::size_t TJPEGHeaderParser::NextDataLength()
{
    // Braces fix the order of the two calls, so the high byte comes first. A field of 00 10 means
    // 16, which leaves 14 bytes of data.
    const std::array field{NextByte(), NextByte()};
    return static_cast<std::uint16_t>(LoadBE<std::uint16_t>(field.data()) - LengthSize);
}

std::int64_t GetJPEGDataSize(Stream& stream)
{
    const std::int64_t start = stream.Position();
    // With only EOI wanted, the segments in front of the scan are skipped unread. If the JPEG
    // starts at 100 and its end marker takes bytes 598 and 599, the stream stops at 600 and the
    // size is 500.
    const bool hasEnd = EnumerateJPEGSegments(stream, {JPEGMarker::EOI}).MoveNext();
    const std::int64_t end = hasEnd ? stream.Position() : stream.Size();
    stream.SetPosition(start);
    return end - start;
}

void WriteJPEGSegmentBuffer(Stream& stream, JPEGMarker marker, ByteView data)
{
    if (data.size() > MaxSegmentDataSize)
        throw ESegmentTooLarge();
    std::array<std::uint8_t, MarkerSize + LengthSize> header{MarkerPrefix, static_cast<std::uint8_t>(marker)};
    // 14 bytes of data give a length of 16. The check above keeps the sum within 65,535, so the
    // cast loses nothing.
    StoreBE(&header[MarkerSize], static_cast<std::uint16_t>(LengthSize + data.size()));
    stream.Write(header);
    stream.Write(data);
}

void WriteJPEGSegmentStream(Stream& stream, JPEGMarker marker, Stream& source, std::int64_t size)
{
    // Any other size is read from the source's current position, without rewinding.
    if (size == 0) {
        source.SetPosition(0);
        size = source.Size();
    }
    WriteJPEGSegmentBuffer(stream, marker, ReadBytes(source, size));
}

// The length is worked out anew from Data, so a segment whose data were edited needs no other
// upkeep.
void WriteJPEGSegment(Stream& stream, const TUserJPEGSegment& segment)
{
    WriteJPEGSegmentBuffer(stream, segment.MarkerNum, segment.Data);
}

} // namespace metadata
