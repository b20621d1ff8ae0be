// The vocabulary of an Exif block: field types, sections, tag numbers and fractions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace metadata {

enum class TExifDataType : std::uint16_t {
    Byte = 1,
    Ascii,
    Short,
    Long,
    Rational,
    SByte,
    Undefined,
    SShort,
    SLong,
    SRational,
    Float,
    Double,
    Ifd,
};

/// 0 for a number that is no type.
constexpr int ElementSize(TExifDataType type)
{
    constexpr std::array Sizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    const auto index = static_cast<std::size_t>(type);
    return index < Sizes.size() ? Sizes[index] : 0;
}

enum class TExifSectionKind : std::uint8_t { General = 1, Details, Interop, GPS, Thumbnail, MakerNote };

inline constexpr std::array AllSectionKinds{TExifSectionKind::General,   TExifSectionKind::Details,
                                            TExifSectionKind::Interop,   TExifSectionKind::GPS,
                                            TExifSectionKind::Thumbnail, TExifSectionKind::MakerNote};

/// The place of a section in an array of all six.
constexpr std::size_t IndexOf(TExifSectionKind kind)
{
    return static_cast<std::size_t>(kind) - 1;
}

using TExifTagID = std::uint16_t;

/// The tags that the library knows by name. A section may hold any other number too.
namespace ExifTag {

enum General : TExifTagID {
    ImageWidth = 256,
    ImageHeight = 257,
    Compression = 259,
    ImageDescription = 270,
    Make = 271,
    Model = 272,
    StripOffsets = 273,
    Orientation = 274,
    StripByteCounts = 279,
    XResolution = 282,
    YResolution = 283,
    ResolutionUnit = 296,
    Software = 305,
    DateTime = 306,
    Artist = 315,
    ThumbnailOffset = 513,
    ThumbnailSize = 514,
    WindowsRating = 18246,
    Copyright = 33432,
    DetailsOffset = 34665,
    GPSOffset = 34853,
    WindowsTitle = 40091,
    WindowsComments = 40092,
    WindowsAuthor = 40093,
    WindowsKeywords = 40094,
    WindowsSubject = 40095,
    Padding = 59932,
};

enum Details : TExifTagID {
    SpectralSensitivity = 34852,
    ISOSpeedRatings = 34855,
    ExifVersion = 36864,
    DateTimeOriginal = 36867,
    DateTimeDigitized = 36868,
    Flash = 37385,
    MakerNote = 37500,
    UserComment = 37510,
    SubsecTime = 37520,
    SubsecTimeOriginal = 37521,
    SubsecTimeDigitized = 37522,
    FlashPixVersion = 40960,
    PixelXDimension = 40962,
    PixelYDimension = 40963,
    RelatedSoundFile = 40964,
    InteropOffset = 40965,
    FlashEnergy = 41483,
    FocalPlaneXResolution = 41486,
    FocalPlaneYResolution = 41487,
    FocalPlaneResolutionUnit = 41488,
    FileSource = 41728,
    SceneType = 41729,
    ImageUniqueID = 42016,
    MakerNoteShift = 59933, ///< How far earlier saves have moved the maker note.
};

enum Interop : TExifTagID { InteropIndex = 1, InteropVersion = 2 };

enum GPS : TExifTagID {
    GPSVersionID = 0,
    GPSLatitude = 2,
    GPSLongitude = 4,
    GPSAltitudeRef = 5,
    GPSTimeStamp = 7,
    GPSSatellites = 8,
    GPSStatus = 9,
    GPSMeasureMode = 10,
    GPSSpeedRef = 12,
    GPSTrackRef = 14,
    GPSImgDirectionRef = 16,
    GPSMapDatum = 18,
    GPSDestLatitude = 20,
    GPSDestLongitude = 22,
    GPSDestBearingRef = 23,
    GPSDestDistanceRef = 25,
    GPSDateStamp = 29,
};

} // namespace ExifTag

/// The XMP name of a GPS tag; empty when it has none.
constexpr std::string_view GPSTagName(TExifTagID id)
{
    constexpr std::pair<TExifTagID, std::string_view> Names[] = {
        {0, "GPSVersionID"},      {2, "GPSLatitude"},        {4, "GPSLongitude"},
        {5, "GPSAltitudeRef"},    {6, "GPSAltitude"},        {7, "GPSTimeStamp"},
        {8, "GPSSatellites"},     {9, "GPSStatus"},          {10, "GPSMeasureMode"},
        {11, "GPSDOP"},           {12, "GPSSpeedRef"},       {13, "GPSSpeed"},
        {14, "GPSTrackRef"},      {15, "GPSTrack"},          {16, "GPSImgDirectionRef"},
        {17, "GPSImgDirection"},  {18, "GPSMapDatum"},       {20, "GPSDestLatitude"},
        {22, "GPSDestLongitude"}, {23, "GPSDestBearingRef"}, {24, "GPSDestBearing"},
        {26, "GPSDestDistance"},  {30, "GPSDifferential"},
    };
    for (const auto& [number, name] : Names)
        if (number == id)
            return name;
    return "";
}

using TExifOptionalLongWord = std::optional<std::uint32_t>;

/// One element of a Rational or an SRational tag; the tag's type tells whether it has a sign.
struct TExifFraction {
    std::uint32_t Numerator = 0;
    std::uint32_t Denominator = 0;

    /// From "n/d" or "n". Any other text gives the missing fraction.
    static TExifFraction FromString(std::string_view text, TExifDataType type = TExifDataType::Rational);

    bool operator==(const TExifFraction&) const = default;
    bool IsMissing() const { return Denominator == 0; }
    double Quotient() const { return IsMissing() ? 0 : static_cast<double>(Numerator) / Denominator; }
    std::string AsString(TExifDataType type = TExifDataType::Rational) const;
};

/// What was wrong with a directory when it was read.
struct TExifLoadFlags {
    bool Unreadable = false;
    bool CutShort = false;
    bool BadEntry = false;

    bool operator==(const TExifLoadFlags&) const = default;
    bool Any() const { return Unreadable || CutShort || BadEntry; }
};

} // namespace metadata
