// The marker segments of a JPEG stream: finding them, and writing them.
#pragma once

#include "platform/base/Stream.h"

#include <bitset>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace metadata {

enum class JPEGMarker : std::uint8_t {
    TEM = 0x01,
    SOF0 = 0xC0,
    SOF1 = 0xC1,
    SOF2 = 0xC2,
    SOF3 = 0xC3,
    SOF5 = 0xC5,
    SOF6 = 0xC6,
    SOF7 = 0xC7,
    RST0 = 0xD0,
    SOI = 0xD8,
    EOI = 0xD9,
    SOS = 0xDA,
    APP0 = 0xE0,
    APP1 = 0xE1,
    APP2 = 0xE2,
    APP13 = 0xED,
};

class TJPEGMarkers {
public:
    TJPEGMarkers(std::initializer_list<JPEGMarker> markers);

    bool Contains(JPEGMarker marker) const { return bits_[static_cast<std::size_t>(marker)]; }

private:
    std::bitset<256> bits_;
};

/// A segment's length field is 16 bits wide and counts itself.
inline constexpr std::size_t MaxSegmentDataSize = 0xFFFF - 2;

inline constexpr std::string_view JPEGHeader = "\xFF\xD8";
inline constexpr std::string_view JFIFHeader{"JFIF\0", 5};
inline constexpr std::string_view ExifHeader{"Exif\0\0", 6};
inline constexpr std::string_view XMPHeader{"http://ns.adobe.com/xap/1.0/\0", 29};
inline constexpr std::string_view ICCProfileHeader{"ICC_PROFILE\0", 12};
inline constexpr std::string_view PhotoshopHeader{"Photoshop 3.0\0", 14};

/// Whether the signature stands at the position with at least one byte behind it. The position
/// moves only to skip a match.
bool HasSignature(platform::Stream& stream, std::string_view signature, bool skip);
bool HasJPEGHeader(platform::Stream& stream, bool skip = false);
bool HasExifHeader(platform::Stream& stream, bool skip = false);
bool HasXMPHeader(platform::Stream& stream, bool skip = false);

/// Where the resource blocks of an APP13 segment lie.
struct TAdobeApp13Enumerator {
    static constexpr std::int64_t NoBlocks = 0x7FFFFFFF;

    platform::ByteView Data;
    std::int64_t BlockStart = NoBlocks;
};

/// How densely a JFIF segment says that the pixels lie.
struct TJFIFDensity {
    enum Unit : std::uint8_t { AspectRatio, DotsPerInch, DotsPerCentimetre };

    Unit Units = AspectRatio;
    std::uint16_t X = 0;
    std::uint16_t Y = 0;
};

struct TUserJPEGSegment {
    JPEGMarker MarkerNum{};
    platform::Bytes Data; ///< Without the marker and the length.

    /// A JFIF segment, long enough to hold its density and the size of its thumbnail.
    bool IsJFIF() const;
    /// Only for a JFIF segment that gives a resolution: the proportions of a pixel alone, or a
    /// density of 0, say nothing of the size that the picture is meant to have.
    std::optional<TJFIFDensity> Density() const;
    /// The rest of the JFIF segment stays as it is.
    void SetDensity(TJFIFDensity density);
    bool IsExif() const;
    bool IsXMP() const;
    /// One of the APP2 segments that hold an ICC profile in numbered parts.
    bool IsICCProfile() const;
    /// An APP13 segment of Photoshop's image resources, where IPTC records are kept. Those of older
    /// versions do not count.
    bool IsPhotoshopResources() const;
    bool IsAdobeApp13() const;
    TAdobeApp13Enumerator AdobeBlocks() const;
};

struct TFoundJPEGSegment : TUserJPEGSegment {
    std::int64_t Offset = 0; ///< Of the FF in front of the marker.

    std::int64_t DataOffset() const { return Offset + 4; }
    std::int64_t TotalSize() const;
};

/// Walks the segments in front of the entropy-coded data, and the end-of-image marker behind it.
/// Segments that are not wanted are skipped unread. A stream that ends too early is an EReadError.
class TJPEGHeaderParser {
public:
    /// Throws EInvalidJPEGHeader unless a JPEG starts at the stream's position.
    TJPEGHeaderParser(platform::Stream& stream, TJPEGMarkers wanted);

    /// Leaves the stream behind the segment that it found.
    bool MoveNext();
    TFoundJPEGSegment& GetCurrent() { return current_; }

private:
    std::optional<std::uint8_t> TryNextByte();
    std::uint8_t NextByte();
    std::optional<JPEGMarker> NextMarker();
    bool FindEndOfImage();
    std::size_t NextDataLength();

    platform::Stream& stream_;
    TJPEGMarkers wanted_;
    TFoundJPEGSegment current_;
    std::optional<JPEGMarker> lastMarker_ = JPEGMarker::SOI; ///< None once the walk has ended.
    std::int64_t position_;

    // Markers are read byte by byte, and a file stream has no buffer of its own.
    platform::Bytes window_;
    std::int64_t windowStart_ = 0;
};

inline TJPEGHeaderParser EnumerateJPEGSegments(platform::Stream& stream, TJPEGMarkers wanted)
{
    return {stream, wanted};
}

/// The length of the JPEG at the position, which stays: up to the end of its end-of-image marker,
/// or without one to the end of the stream.
std::int64_t GetJPEGDataSize(platform::Stream& stream);

/// More than MaxSegmentDataSize bytes are an ESegmentTooLarge, and nothing is written.
void WriteJPEGSegmentBuffer(platform::Stream& stream, JPEGMarker marker, platform::ByteView data);
/// A size of 0 stands for the whole source, from its start.
void WriteJPEGSegmentStream(platform::Stream& stream, JPEGMarker marker, platform::Stream& source,
                            std::int64_t size = 0);
void WriteJPEGSegment(platform::Stream& stream, const TUserJPEGSegment& segment);

} // namespace metadata
