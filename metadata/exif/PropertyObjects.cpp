/*
 * Splits tag values into the parts of flash, version, resolution, ISO and GPS properties, and puts
 * them together again. Getters go to the owner's tags on each call, so a change made through
 * another object on the same owner shows at once. Flash and GPS direction write the tag before the
 * XMP property, because the XMP side is built by reading the tag back. Flash, resolution and GPS
 * run a whole Assign inside the owner's InOneUpdate, as it passes through several setters.
 */
#include "metadata/exif/PropertyObjects.h"

#include "metadata/exif/CustomExifData.h"
#include "metadata/exif/ExifText.h"
#include "platform/base/Text.h"

#include <fmt/core.h>

namespace metadata {

using namespace platform;
using enum TExifDataType;

namespace {

// The fields of the Flash tag.
constexpr unsigned FiredBit = 0b000'0001;
constexpr unsigned ReturnBits = 0b000'0110;
constexpr unsigned ModeBits = 0b001'1000;
// Inverted: set means that there is no flash function, so Present() is true while the bit is
// clear, even when the tag is missing.
constexpr unsigned NoFunctionBit = 0b010'0000;
constexpr unsigned RedEyeBit = 0b100'0000;

/// The code 1 is reserved.
unsigned ReturnCode(TExifStrobeLight light)
{
    // The enumeration has no entry for the reserved code, so esUndetected (1) becomes 2 and
    // esDetected (2) becomes 3.
    return light == TExifStrobeLight::esNoDetectionFunction ? 0 : static_cast<unsigned>(light) + 1;
}

void SetFraction(TCustomExifData& data, const TagProperty& property, TExifFraction value)
{
    data.GetSection(property.Section).SetFractionValue(property.ID, 0, value);
    data.UpdateXMP(property, value.AsString());
}

// Empty text stands for no value on the XMP side. Tag and property go together, so that neither
// keeps a value the other has lost.
void RemoveEverywhere(TCustomExifData& data, const TagProperty& property)
{
    data.GetSection(property.Section).RemoveTags({property.ID});
    data.UpdateXMP(property, "");
}

void CheckVersionElement(TExifVersionElement value)
{
    if (value < 0 || value > 9)
        throw std::range_error("Range check error");
}

} // namespace

// Shifts the field down by the mask's trailing zeros, so the mask needs at least one bit. With
// ModeBits, 25 (0b001'1001) gives 24 >> 3 = 3, which is efAuto.
unsigned TExifFlashInfo::Bits(unsigned mask) const
{
    return (FlashValue() & mask) >> std::countr_zero(mask);
}

// Replaces one field and keeps the other bits; the mask cuts off a value that is too wide. Writing
// 3 to ReturnBits turns 25 into 25 | 6 = 31. The result goes through SetFlashValue, so clearing
// the last set bit removes the tag.
void TExifFlashInfo::SetBits(unsigned mask, unsigned value)
{
    SetFlashValue((FlashValue() & ~mask) | (value << std::countr_zero(mask) & mask));
}

std::uint16_t TExifFlashInfo::FlashValue() const
{
    return owner_.Details().TryGetWordValue(ExifTag::Flash, 0).value_or(0);
}

bool TExifFlashInfo::Fired() const
{
    return Bits(FiredBit) != 0;
}

TExifFlashMode TExifFlashInfo::Mode() const
{
    // Two bits give 0 to 3, and the enumeration names all four.
    return static_cast<TExifFlashMode>(Bits(ModeBits));
}

bool TExifFlashInfo::Present() const
{
    return Bits(NoFunctionBit) == 0;
}

bool TExifFlashInfo::RedEyeReduction() const
{
    return Bits(RedEyeBit) != 0;
}

TExifStrobeLight TExifFlashInfo::StrobeLight() const
{
    // Codes 0 and 1 both read as no detection. Lifting 0 to 1 first keeps the unsigned subtraction
    // from wrapping; 2 gives esUndetected and 3 esDetected.
    return static_cast<TExifStrobeLight>(std::max(Bits(ReturnBits), 1U) - 1);
}

TExifFraction TExifFlashInfo::FlashEnergy() const
{
    return owner_.Details().GetFractionValue(ExifTag::FlashEnergy, 0);
}

void TExifFlashInfo::SetFlashValue(std::uint16_t value)
{
    constexpr TagProperty Flash = ExifProperty::DetailsTag(ExifTag::Flash, "Flash");
    if (value == 0)
        return RemoveEverywhere(owner_, Flash);
    // Must come before the XMP part, whose sub-properties are read back from this tag and not from
    // `value`.
    owner_.Details().SetWordValue(Flash.ID, 0, value);

    TXMPPacket& packet = owner_.XMPPacket();
    if (TXMPProperty* xmp = packet.PropertyToUpdate(packet.UpdatePolicy, Flash.XMP.Schema, Flash.XMP.Name)) {
        xmp->SetKind(TXMPValueKind::vkStructure);
        xmp->UpdateBooleanSubProperty("Fired", Fired());
        // True in XMP means that the flash function is absent, hence the negation.
        xmp->UpdateBooleanSubProperty("Function", !Present());
        xmp->UpdateIntegerSubProperty("Mode", Bits(ModeBits));
        xmp->UpdateBooleanSubProperty("RedEyeMode", RedEyeReduction());
        // Taken through StrobeLight(), so a reserved code 1 in the tag appears here as 0.
        xmp->UpdateIntegerSubProperty("Return", ReturnCode(StrobeLight()));
    }
}

void TExifFlashInfo::SetFired(bool fired)
{
    SetBits(FiredBit, fired);
}

void TExifFlashInfo::SetMode(TExifFlashMode mode)
{
    SetBits(ModeBits, static_cast<unsigned>(mode));
}

void TExifFlashInfo::SetPresent(bool present)
{
    SetBits(NoFunctionBit, !present);
}

void TExifFlashInfo::SetRedEyeReduction(bool reduced)
{
    SetBits(RedEyeBit, reduced);
}

void TExifFlashInfo::SetStrobeLight(TExifStrobeLight light)
{
    SetBits(ReturnBits, ReturnCode(light));
}

void TExifFlashInfo::SetFlashEnergy(TExifFraction energy)
{
    SetFraction(owner_, ExifProperty::DetailsTag(ExifTag::FlashEnergy, "FlashEnergy"), energy);
}

void TExifFlashInfo::Assign(const TExifFlashInfo* source)
{
    owner_.InOneUpdate([&] {
        // Zero takes the removing path of SetFlashValue, so a null source needs no branch of its
        // own.
        SetFlashValue(source ? source->FlashValue() : 0);
        SetFlashEnergy(source ? source->FlashEnergy() : TExifFraction{});
    });
}

TExifVersionElement TCustomExifVersion::GetVersionElement(int index) const
{
    const TExifSection& section = owner_.GetSection(layout_.Section);
    const int stored = section.TryGetByteValue(layout_.ID, layout_.FirstIndex + index).value_or(0);
    // Digits as text start at 48 and plain numbers end at 9, so one test tells them apart: byte 50
    // and byte 2 both give 2.
    return stored < '0' ? stored : stored - '0';
}

void TCustomExifVersion::SetVersionElement(int index, TExifVersionElement value)
{
    CheckVersionElement(value);
    const std::array stored{static_cast<std::uint8_t>(layout_.DigitsAsText ? '0' + value : value)};
    TExifSection& section = owner_.GetSection(layout_.Section);
    section.SetElement(layout_.ID, layout_.DigitsAsText ? Undefined : Byte, layout_.FirstIndex + index,
                       stored);
}

void TCustomExifVersion::SetAll(const std::array<TExifVersionElement, 3>& elements)
{
    // All are checked before the first write; otherwise {2, 3, 12} would leave 2 and 3 stored when
    // the exception leaves.
    std::ranges::for_each(elements, CheckVersionElement);
    for (int index = 0; index < std::ssize(elements); ++index)
        SetVersionElement(index, elements[index]);
}

std::string TCustomExifVersion::AsString() const
{
    return Major() == 0 ? "" : fmt::format("{}{}{}{}", Major(), DecimalSeparator(), Minor(), Release());
}

void TCustomExifVersion::SetAsString(std::string_view text)
{
    // Position 1 is skipped whatever it holds, so any separator of one character will do. "2.21"
    // gives 2, 2, 1 and "2.2" gives 2, 2, 0. A character that is no digit falls outside 0 to 9 and
    // makes SetAll throw.
    const auto digit = [&](std::size_t index) { return index < text.size() ? text[index] - '0' : 0; };
    if (text.empty())
        Assign(nullptr);
    else
        SetAll({digit(0), digit(2), digit(3)});
}

void TCustomExifVersion::Assign(const TCustomExifVersion* source)
{
    // A major version of 0 counts as no version, as in AsString(), so such a source removes the
    // tag.
    if (source && source->Major() != 0)
        SetAll({source->Major(), source->Minor(), source->Release()});
    else
        owner_.GetSection(layout_.Section).Remove(layout_.ID);
}

TExifSection& TCustomExifResolution::Section() const
{
    return owner_.GetSection(layout_.X.Section);
}

bool TCustomExifResolution::IsComplete() const
{
    // The unit is not asked for, since Units() has a fallback.
    return Section().TagExists(layout_.X.ID, {Rational}) && Section().TagExists(layout_.Y.ID, {Rational});
}

TExifFraction TCustomExifResolution::X() const
{
    return Section().GetFractionValue(layout_.X.ID, 0);
}

TExifFraction TCustomExifResolution::Y() const
{
    return Section().GetFractionValue(layout_.Y.ID, 0);
}

std::uint16_t TCustomExifResolution::Units() const
{
    return Section().TryGetWordValue(layout_.Units.ID, 0).value_or(NoUnit);
}

void TCustomExifResolution::SetX(TExifFraction value)
{
    SetFraction(owner_, layout_.X, value);
}

void TCustomExifResolution::SetY(TExifFraction value)
{
    SetFraction(owner_, layout_.Y, value);
}

void TCustomExifResolution::SetUnits(std::uint16_t value)
{
    const auto unit = static_cast<std::uint8_t>(value);
    Section().SetWordValue(layout_.Units.ID, 0, unit);
    // NoUnit is still stored in the tag, but has no text in XMP.
    owner_.UpdateXMP(layout_.Units, unit == NoUnit ? "" : std::to_string(unit));
}

void TCustomExifResolution::Assign(const TCustomExifResolution* source)
{
    owner_.InOneUpdate([&] {
        // A source with only one of the two sides removes all three tags here, so its half is
        // never mixed with old values.
        if (source && source->IsComplete()) {
            SetX(source->X());
            SetY(source->Y());
            SetUnits(source->Units());
        } else {
            for (const TagProperty& part : {layout_.X, layout_.Y, layout_.Units})
                RemoveEverywhere(owner_, part);
        }
    });
}

void TISOSpeedRatings::Assign(const TISOSpeedRatings* source)
{
    constexpr TagProperty Ratings{TExifSectionKind::Details,
                                  ExifTag::ISOSpeedRatings,
                                  {TXMPKnownSchema::Exif, "ISOSpeedRatings", TXMPValueKind::vkSequence}};
    // Updating the tag from its own data is avoided. A null source never equals `this` and goes on
    // to the removal.
    if (source == this)
        return;
    // Both types have 16 bits, so the bytes of a signed source are stored unchanged as Short. The
    // XMP text comes from the tag as stored.
    if (const TExifTag* tag =
            source ? source->owner_.Details().Find(Ratings.ID, {Short, SShort}, 0) : nullptr)
        owner_.UpdateXMP(Ratings, owner_.Details().AddOrUpdateTag(Ratings.ID, Short, tag->Data()).AsString());
    else
        RemoveEverywhere(owner_, Ratings);
}

TExifFraction TGPSCoordinate::Degrees() const
{
    return owner_.GPS().GetFractionValue(id_, 0);
}

TExifFraction TGPSCoordinate::Minutes() const
{
    return owner_.GPS().GetFractionValue(id_, 1);
}

TExifFraction TGPSCoordinate::Seconds() const
{
    return owner_.GPS().GetFractionValue(id_, 2);
}

char TGPSCoordinate::Direction() const
{
    // Index 0 of an empty string is the zero character, which is how a missing letter is reported.
    return ToUpperAscii(owner_.GPS().GetStringValue(ReferenceID())[0]);
}

std::string TGPSCoordinate::AngleText() const
{
    if (Degrees().IsMissing() || Minutes().IsMissing())
        return "";
    // Always with a decimal point: this text goes into XMP, where a comma separates the parts.
    if (Seconds().IsMissing())
        return fmt::format("{},{:.15g}", Degrees().AsString(), Minutes().Quotient());
    // 52/1, 30/1 and 30/1 give "52,30,30"; with minutes of 61/2 and no seconds, the form above
    // gives "52,30.5".
    return fmt::format("{},{},{}", Degrees().AsString(), Minutes().AsString(), Seconds().AsString());
}

std::string TGPSCoordinate::AsString() const
{
    const std::string angle = AngleText();
    return angle.empty() ? angle : angle + owner_.GPS().GetStringValue(ReferenceID());
}

void TGPSCoordinate::SetDirection(char direction)
{
    const std::string letter = direction == '\0' ? "" : std::string(1, ToUpperAscii(direction));
    owner_.GPS().SetStringValue(ReferenceID(), letter);
    // XMP keeps angle and letter in one text, so without a letter it is cleared. With a letter but
    // no complete angle, it stays as it was.
    if (letter.empty())
        owner_.UpdateXMP(ExifProperty::GPSTag(id_), "");
    else if (const std::string text = AsString(); !text.empty())
        owner_.UpdateXMP(ExifProperty::GPSTag(id_), text);
}

void TGPSCoordinate::Assign(const TGPSCoordinate* source)
{
    owner_.InOneUpdate([&] {
        if (const TExifTag* tag = source ? source->owner_.GPS().Find(source->id_) : nullptr) {
            // The angle must be stored first, because SetDirection composes the XMP text from it.
            owner_.GPS().AddOrUpdateTag(id_, tag->DataType(), tag->Data());
            SetDirection(source->Direction());
        } else {
            // Only the tag is removed here: the letter has no XMP property of its own and goes
            // with the coordinate's text below.
            owner_.GPS().RemoveTags({ReferenceID()});
            RemoveEverywhere(owner_, ExifProperty::GPSTag(id_));
        }
    });
}

} // namespace metadata
