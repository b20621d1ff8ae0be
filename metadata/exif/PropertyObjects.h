// Properties that have several parts. Each is a view of tags of its owner, holds no data of its own
// and keeps the XMP packet in step. `Assign` copies the values; without a source it removes them.
#pragma once

#include "metadata/exif/ExifProperties.h"

namespace metadata {

class TCustomExifData;
class TExifSection;

// Base of the views. The owner is held by reference and must outlive them. Copying is off, since a
// copy would be a second view of the same tags and not a second value.
class ExifPropertyObject {
public:
    explicit ExifPropertyObject(TCustomExifData& owner) : owner_(owner) {}
    ExifPropertyObject(const ExifPropertyObject&) = delete;
    ExifPropertyObject& operator=(const ExifPropertyObject&) = delete;

protected:
    TCustomExifData& owner_;
};

// The order is that of the stored two-bit field, which is cast to and from this type; moving an
// enumerator changes what is read and written.
enum class TExifFlashMode : std::uint8_t { efUnknown, efCompulsoryFire, efCompulsorySuppression, efAuto };
// These are not the stored codes, but conversion shifts them by one, so the order matters here
// too.
enum class TExifStrobeLight : std::uint8_t { esNoDetectionFunction, esUndetected, esDetected };

// Apart from the energy, which has its own tag, the parts are bit fields of a single number.
// Setting one reads that number, changes the field and writes the whole back.
class TExifFlashInfo : public ExifPropertyObject {
public:
    using ExifPropertyObject::ExifPropertyObject;

    std::uint16_t FlashValue() const;
    bool Fired() const;
    TExifFlashMode Mode() const;
    bool Present() const;
    bool RedEyeReduction() const;
    TExifStrobeLight StrobeLight() const;
    TExifFraction FlashEnergy() const;

    /// 0 removes the tag.
    void SetFlashValue(std::uint16_t value);
    void SetFired(bool fired);
    void SetMode(TExifFlashMode mode);
    void SetPresent(bool present);
    void SetRedEyeReduction(bool reduced);
    void SetStrobeLight(TExifStrobeLight light);
    void SetFlashEnergy(TExifFraction energy);
    void Assign(const TExifFlashInfo* source);

private:
    unsigned Bits(unsigned mask) const;
    void SetBits(unsigned mask, unsigned value);
};

/// From 0 to 9; anything else is a `std::range_error`.
using TExifVersionElement = int;

// Tells where the three digits of a version lie in its tag and how they are stored.
struct VersionLayout {
    TExifSectionKind Section;
    TExifTagID ID;
    // In the Exif text "0221" the digits start at index 1, behind the leading zero: 2, 2 and 1,
    // shown as "2.21".
    int FirstIndex = 1;
    // Also selects the type written: Undefined for text, Byte for plain numbers.
    bool DigitsAsText = true;
};

inline constexpr VersionLayout TExifVersion{TExifSectionKind::Details, ExifTag::ExifVersion};
inline constexpr VersionLayout TFlashPixVersion{TExifSectionKind::Details, ExifTag::FlashPixVersion};
// Four plain numbers, read from index 0: the bytes 2, 3, 0, 0 give major 2, minor 3 and release 0.
inline constexpr VersionLayout TGPSVersion{TExifSectionKind::GPS, ExifTag::GPSVersionID, 0, false};
inline constexpr VersionLayout TInteropVersion{TExifSectionKind::Interop, ExifTag::InteropVersion};

class TCustomExifVersion : public ExifPropertyObject {
public:
    TCustomExifVersion(TCustomExifData& owner, const VersionLayout& layout)
        : ExifPropertyObject(owner), layout_(layout)
    {
    }

    TExifVersionElement Major() const { return GetVersionElement(0); }
    TExifVersionElement Minor() const { return GetVersionElement(1); }
    TExifVersionElement Release() const { return GetVersionElement(2); }
    /// As in "2.21"; empty when the major version is 0.
    std::string AsString() const;

    void SetMajor(TExifVersionElement value) { SetVersionElement(0, value); }
    void SetMinor(TExifVersionElement value) { SetVersionElement(1, value); }
    void SetRelease(TExifVersionElement value) { SetVersionElement(2, value); }
    // Empty text removes the tag. Text with a wrong character in a digit's place throws before
    // anything is written.
    void SetAsString(std::string_view text);
    void Assign(const TCustomExifVersion* source);

private:
    TExifVersionElement GetVersionElement(int index) const;
    void SetVersionElement(int index, TExifVersionElement value);
    void SetAll(const std::array<TExifVersionElement, 3>& elements);

    VersionLayout layout_;
};

// All three must name the same section: reads go to the section of X, while writing X and Y uses
// the section that each names.
struct ResolutionLayout {
    TagProperty X;
    TagProperty Y;
    TagProperty Units;
};

inline constexpr ResolutionLayout TImageResolution{
    ExifProperty::TiffTag(ExifTag::XResolution, "XResolution"),
    ExifProperty::TiffTag(ExifTag::YResolution, "YResolution"),
    ExifProperty::TiffTag(ExifTag::ResolutionUnit, "ResolutionUnit"),
};
inline constexpr ResolutionLayout TFocalPlaneResolution{
    ExifProperty::DetailsTag(ExifTag::FocalPlaneXResolution, "FocalPlaneXResolution"),
    ExifProperty::DetailsTag(ExifTag::FocalPlaneYResolution, "FocalPlaneYResolution"),
    ExifProperty::DetailsTag(ExifTag::FocalPlaneResolutionUnit, "FocalPlaneResolutionUnit"),
};
// These name only section and tag, with no XMP property to go with them.
inline constexpr ResolutionLayout TThumbnailResolution{
    {TExifSectionKind::Thumbnail, ExifTag::XResolution},
    {TExifSectionKind::Thumbnail, ExifTag::YResolution},
    {TExifSectionKind::Thumbnail, ExifTag::ResolutionUnit},
};

class TCustomExifResolution : public ExifPropertyObject {
public:
    // Also what Units() returns when the tag is missing.
    static constexpr std::uint16_t NoUnit = 1;

    TCustomExifResolution(TCustomExifData& owner, const ResolutionLayout& layout)
        : ExifPropertyObject(owner), layout_(layout)
    {
    }

    TExifFraction X() const;
    TExifFraction Y() const;
    std::uint16_t Units() const;

    void SetX(TExifFraction value);
    void SetY(TExifFraction value);
    void SetUnits(std::uint16_t value);
    void Assign(const TCustomExifResolution* source);

private:
    TExifSection& Section() const;
    bool IsComplete() const;

    // A reference, unlike the copy in TCustomExifVersion: the layout must outlive this object, as
    // the constants above do.
    const ResolutionLayout& layout_;
};

// The ratings may be a list, so they are copied as one block of data and not number by number.
class TISOSpeedRatings : public ExifPropertyObject {
public:
    using ExifPropertyObject::ExifPropertyObject;

    void Assign(const TISOSpeedRatings* source);
};

// A coordinate is spread over two tags: `id_` holds degrees, minutes and seconds as elements 0 to
// 2, and the tag before it holds the letter.
class TGPSCoordinate : public ExifPropertyObject {
public:
    TGPSCoordinate(TCustomExifData& owner, TExifTagID id) : ExifPropertyObject(owner), id_(id) {}

    TExifFraction Degrees() const;
    TExifFraction Minutes() const;
    TExifFraction Seconds() const;
    /// The zero character stands for none.
    char Direction() const;
    /// As in "52,30.5N" or "52,30,30N"; empty without degrees or minutes.
    std::string AsString() const;

    // Takes either case and stores upper case; the zero character clears the letter and the XMP
    // text.
    void SetDirection(char direction);

protected:
    // Protected because it accepts any coordinate; the derived classes offer it for their own kind
    // only.
    void Assign(const TGPSCoordinate* source);

private:
    // Holds for GPS tags whose reference comes directly before them: latitude is 2 with its
    // reference at 1, longitude 4 with 3.
    TExifTagID ReferenceID() const { return id_ - 1; }
    std::string AngleText() const;

    TExifTagID id_;
};

class TGPSLatitude : public TGPSCoordinate {
public:
    using TGPSCoordinate::TGPSCoordinate;

    // Hides the base version, so passing a longitude does not compile and its E or W cannot end up
    // in a latitude.
    void Assign(const TGPSLatitude* source) { TGPSCoordinate::Assign(source); }
};

class TGPSLongitude : public TGPSCoordinate {
public:
    using TGPSCoordinate::TGPSCoordinate;

    void Assign(const TGPSLongitude* source) { TGPSCoordinate::Assign(source); }
};

} // namespace metadata
