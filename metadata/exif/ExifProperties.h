// The common Exif fields by name, for TCustomExifData's `Get` and `Set`:
//
//     data.Set(ExifProperty::Software, "Halvorn Media Skalora");
//
// A property's type selects the accessors; its value says which tag and which XMP properties it is.
#pragma once

#include "metadata/exif/ExifTypes.h"
#include "metadata/xmp/XMPSchema.h"

namespace metadata {

// clang-format off
enum class TTiffOrientation : std::uint16_t {
    // The position is the number stored in the tag, so the order must stay: toTopLeft is 1,
    // toBottomLeft is 4.
    toUndefined, toTopLeft, toTopRight, toBottomRight, toBottomLeft,
    // For these four, 5 to 8, the stored rows are columns of the upright picture, so its width and
    // height are swapped.
    toLeftTop, toRightTop, toRightBottom, toLeftBottom,
};
// The number of stars is stored as it is, and also selects the text in UserRating's
// SecondXMPTexts.
enum class TWindowsStarRating : std::uint16_t {
    urUndefined, urOneStar, urTwoStars, urThreeStars, urFourStars, urFiveStars,
};
// clang-format on
enum class TExifFileSource : std::uint8_t {
    // Stands for a missing tag; SetCode removes the tag for it. The others are stored as their own
    // numbers, 1 to 3.
    fsUnknown,
    fsFilmScanner,
    fsReflectionPrintScanner,
    fsDigitalCamera
};
enum class TExifSceneType : std::uint8_t { esUnknown, esDirectlyPhotographed };
// Shifted by one against the file, where 0 already means above sea level; the Codes of
// GPSAltitudeRef translate.
enum class TGPSAltitudeRef : std::uint8_t { alTagMissing, alAboveSeaLevel, alBelowSeaLevel };
// From here on the second and later values follow the order of the letters in the matching
// GPSLetter constants. Reordering either side alone changes what is read and written.
enum class TGPSStatus : std::uint8_t { stMissingOrInvalid, stMeasurementActive, stMeasurementVoid };
enum class TGPSMeasureMode : std::uint8_t { mmUnknown, mm2D, mm3D };
enum class TGPSSpeedRef : std::uint8_t { srMissingOrInvalid, srKilometresPerHour, srMilesPerHour, srKnots };
enum class TGPSDirectionRef : std::uint8_t { drMissingOrInvalid, drTrueNorth, drMagneticNorth };
// Shares the letters "KMN" with TGPSSpeedRef, so the units stand in the same order in both.
enum class TGPSDistanceRef : std::uint8_t { dsMissingOrInvalid, dsKilometres, dsMiles, dsKnots };

/// The XMP property that repeats a tag; none when the name is empty.
struct XMPTarget {
    TXMPKnownSchema Schema = TXMPKnownSchema::Unknown;
    std::string_view Name;
    // The form the value takes in XMP, such as plain text, alternatives or a list.
    TXMPValueKind Kind = TXMPValueKind::vkSimple;
};

// What all properties have in common: where the tag is and which XMP properties follow it. Plain
// data, so the constants below can be built at compile time.
struct TagProperty {
    TExifSectionKind Section;
    TExifTagID ID;
    XMPTarget XMP{};
    // Receives the same text as the first target, except for a CodeProperty, which takes its text
    // from SecondXMPTexts.
    XMPTarget SecondXMP{};
};

// The types without members of their own exist to select an overload of Get and Set.
struct TextProperty : TagProperty {};
// Has its own Set but no Get of its own: as a TextProperty it is read by the overload for plain
// texts.
struct DescriptionProperty : TextProperty {};
struct WideTextProperty : TagProperty {};
struct AuthorProperty : TagProperty {};
struct CommentsProperty : TagProperty {};
struct GPSDateTimeProperty : TagProperty {};

struct DateTimeProperty : TagProperty {
    // Looked up in the details section even when the date itself is in another one, as for
    // DateTime.
    TExifTagID SubSecID;
};

/// A tag whose values are those of an enumeration. Its first value stands for a missing tag.
struct CodeProperty : TagProperty {
    // Decides how the code is stored: Ascii as one letter, Short as a word, anything else as a
    // single byte.
    TExifDataType Type;
    /// How the values from the second on are stored, when not as their own numbers.
    std::string_view Codes;
    /// What the values from the second on are called in `SecondXMP`.
    std::array<std::string_view, 5> SecondXMPTexts{};
};

// No member uses Enum; it keeps properties of different enumerations apart as types.
template <class Enum>
struct EnumProperty : CodeProperty {
};

namespace ExifProperty {

using enum TExifSectionKind;
using enum TXMPValueKind;
using Schema = TXMPKnownSchema;

constexpr TagProperty TiffTag(TExifTagID id, std::string_view name, XMPTarget second = {})
{
    return {General, id, {Schema::TIFF, name}, second};
}

constexpr TagProperty DublinCoreTag(TExifTagID id, std::string_view name, TXMPValueKind kind,
                                    XMPTarget second = {})
{
    return {General, id, {Schema::DublinCore, name, kind}, second};
}

// Without a name the XMP target stays empty, and a write then changes the tag alone.
constexpr TagProperty DetailsTag(TExifTagID id, std::string_view name = "")
{
    return {Details, id, {Schema::Exif, name}};
}

// The XMP property takes its name from the tag's ID, so the two can't drift apart.
constexpr TagProperty GPSTag(TExifTagID id)
{
    return {GPS, id, {Schema::Exif, GPSTagName(id)}};
}

// The position of a letter plus one is the value of the enumeration: in "KMN" the N is third, so
// it reads as 3, srKnots.
constexpr CodeProperty GPSLetter(TExifTagID id, std::string_view letters)
{
    return {GPSTag(id), TExifDataType::Ascii, letters};
}

inline constexpr TextProperty CameraMake{TiffTag(ExifTag::Make, "Make")};
inline constexpr TextProperty CameraModel{TiffTag(ExifTag::Model, "Model")};
inline constexpr TextProperty Copyright{DublinCoreTag(ExifTag::Copyright, "rights", vkAlternative)};
inline constexpr DateTimeProperty DateTime{TiffTag(ExifTag::DateTime, "DateTime"), ExifTag::SubsecTime};
// Shares the XMP property "description" with Subject, which is why its Set looks at the subject
// before passing on an empty text.
inline constexpr DescriptionProperty ImageDescription{
    {DublinCoreTag(ExifTag::ImageDescription, "description", vkAlternative)}};
inline constexpr EnumProperty<TTiffOrientation> Orientation{
    {TiffTag(ExifTag::Orientation, "Orientation"), TExifDataType::Short}};
inline constexpr TextProperty Software{
    TiffTag(ExifTag::Software, "Software", {Schema::Basic, "creatortool"})};

// Names the Windows tag only; the accessors for AuthorProperty handle the Artist tag beside it.
inline constexpr AuthorProperty Author{
    DublinCoreTag(ExifTag::WindowsAuthor, "creator", vkSequence, {Schema::TIFF, "Artist"})};
inline constexpr CommentsProperty Comments{
    {General, ExifTag::WindowsComments, {Schema::Exif, "UserComment", vkAlternative}}};
inline constexpr WideTextProperty Keywords{DublinCoreTag(ExifTag::WindowsKeywords, "subject", vkBag,
                                                         {Schema::MicrosoftPhoto, "LastKeywordXMP", vkBag})};
inline constexpr WideTextProperty Subject{
    DublinCoreTag(ExifTag::WindowsSubject, "description", vkAlternative)};
inline constexpr WideTextProperty Title{DublinCoreTag(ExifTag::WindowsTitle, "title", vkAlternative)};
// Three stars are stored as the number 3, go to the first XMP property as "3" and to the second as
// "50".
inline constexpr EnumProperty<TWindowsStarRating> UserRating{
    {{General, ExifTag::WindowsRating, {Schema::Basic, "Rating"}, {Schema::MicrosoftPhoto, "Rating"}},
     TExifDataType::Short,
     {},
     {"1", "25", "50", "75", "99"}}};

inline constexpr DateTimeProperty DateTimeOriginal{DetailsTag(ExifTag::DateTimeOriginal, "DateTimeOriginal"),
                                                   ExifTag::SubsecTimeOriginal};
inline constexpr DateTimeProperty DateTimeDigitized{
    DetailsTag(ExifTag::DateTimeDigitized, "DateTimeDigitized"), ExifTag::SubsecTimeDigitized};
inline constexpr EnumProperty<TExifFileSource> FileSource{
    {DetailsTag(ExifTag::FileSource, "FileSource"), TExifDataType::Undefined}};
inline constexpr TextProperty ImageUniqueID{DetailsTag(ExifTag::ImageUniqueID, "ImageUniqueID")};
inline constexpr TextProperty RelatedSoundFile{DetailsTag(ExifTag::RelatedSoundFile, "RelatedSoundFile")};
inline constexpr EnumProperty<TExifSceneType> SceneType{
    {DetailsTag(ExifTag::SceneType, "SceneType"), TExifDataType::Undefined}};
inline constexpr TextProperty SpectralSensitivity{
    DetailsTag(ExifTag::SpectralSensitivity, "SpectralSensitivity")};
// Gives access to the digits as text. Setting the matching date property can overwrite or remove
// them too.
inline constexpr TextProperty SubsecTime{DetailsTag(ExifTag::SubsecTime)};
inline constexpr TextProperty SubsecTimeOriginal{DetailsTag(ExifTag::SubsecTimeOriginal)};
inline constexpr TextProperty SubsecTimeDigitized{DetailsTag(ExifTag::SubsecTimeDigitized)};

inline constexpr TextProperty InteropTypeName{{Interop, ExifTag::InteropIndex}};

// The length is given because the first code is a null character, at which a view made from the
// bare literal would end.
inline constexpr EnumProperty<TGPSAltitudeRef> GPSAltitudeRef{
    {GPSTag(ExifTag::GPSAltitudeRef), TExifDataType::Byte, {"\0\1", 2}}};
inline constexpr TextProperty GPSSatellites{GPSTag(ExifTag::GPSSatellites)};
inline constexpr EnumProperty<TGPSStatus> GPSStatus{GPSLetter(ExifTag::GPSStatus, "AV")};
// These are the characters "2" and "3", not numbers: mm2D has the value 1 and is stored as "2".
inline constexpr EnumProperty<TGPSMeasureMode> GPSMeasureMode{GPSLetter(ExifTag::GPSMeasureMode, "23")};
inline constexpr EnumProperty<TGPSSpeedRef> GPSSpeedRef{GPSLetter(ExifTag::GPSSpeedRef, "KMN")};
inline constexpr EnumProperty<TGPSDirectionRef> GPSTrackRef{GPSLetter(ExifTag::GPSTrackRef, "TM")};
inline constexpr EnumProperty<TGPSDirectionRef> GPSImgDirectionRef{
    GPSLetter(ExifTag::GPSImgDirectionRef, "TM")};
inline constexpr TextProperty GPSMapDatum{GPSTag(ExifTag::GPSMapDatum)};
inline constexpr EnumProperty<TGPSDirectionRef> GPSDestBearingRef{
    GPSLetter(ExifTag::GPSDestBearingRef, "TM")};
inline constexpr EnumProperty<TGPSDistanceRef> GPSDestDistanceRef{
    GPSLetter(ExifTag::GPSDestDistanceRef, "KMN")};
// The tag named here holds the time of day alone; the date comes from GPSDateStamp.
inline constexpr GPSDateTimeProperty GPSDateTimeUTC{GPSTag(ExifTag::GPSTimeStamp)};
inline constexpr TextProperty GPSDateStamp{GPSTag(ExifTag::GPSDateStamp)};

// Has no XMP target, so turning the thumbnail leaves the XMP orientation of the main image alone.
inline constexpr EnumProperty<TTiffOrientation> ThumbnailOrientation{
    {{Thumbnail, ExifTag::Orientation}, TExifDataType::Short}};

} // namespace ExifProperty
} // namespace metadata
