/*
 * Keeps one Exif value as raw little-endian bytes and turns it into text and back on request.
 * Edits end in SetID, in the UpdateData that takes bytes, or in OverwriteData. These three call
 * Changing before they touch a member, so that the section can still refuse, and Changed once the
 * new state is in place. Changed also drops the cached text when the bytes or the type may differ.
 */
#include "metadata/exif/ExifTag.h"

#include "metadata/exif/ExifSection.h"
#include "metadata/exif/ExifText.h"
#include "platform/base/Checked.h"
#include "platform/base/Utf16.h"

namespace metadata {

using namespace platform;
using enum TExifDataType;

namespace {

// A negative count is taken as zero, and the product must fit 32 bits: 3 Rationals give 3 * 8 = 24
// bytes.
std::size_t SizeOf(TExifDataType type, int count)
{
    return CheckedProduct<std::int32_t>(std::max(count, 0), ElementSize(type));
}

bool IsInteger(TExifDataType type)
{
    return type == Byte || type == Short || type == Long || type == SByte || type == SShort;
}

/// The elements are little-endian, so their first bytes are their low ones.
void CopyLowBytes(ByteView from, std::size_t fromWidth, ByteSpan to, std::size_t toWidth)
{
    // Whichever side has fewer elements sets the count, and further target elements keep their
    // zeros. The Short 0x0102, stored as 02 01, becomes the Long 02 01 00 00.
    const std::size_t count = std::min(from.size() / fromWidth, to.size() / toWidth);
    for (std::size_t i = 0; i < count; ++i)
        std::copy_n(&from[i * fromWidth], std::min(fromWidth, toWidth), &to[i * toWidth]);
}

} // namespace

Bytes AsciiData(std::string_view text)
{
    Bytes data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

Bytes WideData(std::u16string_view text)
{
    Bytes data;
    AppendUtf16LE(data, std::u16string(text) + u'\0');
    return data;
}

// The initializer of initialDataSize_ reads data_, so data_ has to stay declared before it.
TExifTag::TExifTag(TExifSection* section, TExifTagID id, TExifDataType type, int count)
    : section_(section), id_(id), type_(type), data_(SizeOf(type, count)), initialDataSize_(DataSize())
{
    // ElementCount divides by this size, so a type of size 0 must not get in.
    Require(ElementSize(type) > 0, "a known Exif data type");
}

// An invalid entry falls back to Undefined, whose element size of 1 keeps ElementCount valid, and
// its data are not read.
TExifTag::TExifTag(TExifSection* section, const TTiffDirectoryEntry& entry, const TTiffInfo& info)
    : section_(section), id_(entry.ID), type_(entry.IsValid() ? entry.Type : Undefined),
      data_(entry.IsValid() ? ReadTagData(info, entry) : Bytes()), initialDataSize_(DataSize()),
      loadedDataOffset_(entry.DataOffset), wellFormed_(entry.IsValid())
{
}

int TExifTag::ElementCount() const
{
    return static_cast<int>(DataSize() / ElementSize(type_));
}

bool TExifTag::HasType(std::initializer_list<TExifDataType> types) const
{
    return std::ranges::find(types, type_) != types.end();
}

// The numbers 40091 to 40095 mean text only in the General section. A tag without a section is
// therefore treated as plain bytes.
bool TExifTag::IsWindowsString() const
{
    return type_ == Byte && section_ && section_->Kind() == TExifSectionKind::General &&
           id_ >= ExifTag::WindowsTitle && id_ <= ExifTag::WindowsSubject;
}

bool TExifTag::IsPadding() const
{
    // The value has to begin with the tag's own number, 59932, stored as 1C EA. The size test
    // comes first because the load needs two bytes.
    return id_ == ExifTag::Padding && type_ == Undefined && data_.size() > 1 &&
           LoadLE<TExifTagID>(data_.data()) == ExifTag::Padding;
}

std::string_view TExifTag::AsciiText() const
{
    return data_.empty() ? "" : AsText(Data().first(data_.size() - 1));
}

std::u16string TExifTag::WideText() const
{
    return data_.size() < 2 ? u"" : LoadUtf16LE(Data().first(data_.size() - 2));
}

const std::string& TExifTag::AsString() const
{
    // An empty string marks a cache that is not filled, so a value with empty text is converted
    // again on each call.
    if (!cachedText_.empty())
        return cachedText_;
    if (type_ == Ascii)
        cachedText_ = AsciiText();
    else if (type_ == Undefined)
        cachedText_ = DataToHex(data_);
    else if (IsWindowsString())
        cachedText_ = ToUtf8(WideText());
    else
        cachedText_ = ElementsToText(type_, data_);
    return cachedText_;
}

void TExifTag::SetAsString(std::string_view text)
{
    // The copy also serves as the new cache, which is set last because the update clears it.
    // AsString then returns the text just as it was given.
    std::string written(text); // The view may be of the cache, which every change empties.
    if (text.empty()) {
        SetElementCount(0);
    } else if (type_ == Ascii) {
        // This runs ahead of any change, so an exception from it leaves the value alone.
        if (section_)
            section_->CheckASCII(text);
        UpdateData(Ascii, AsciiData(text));
    } else if (type_ == Undefined) {
        UpdateData(Undefined, HexToData(text));
    } else {
        // The conversion finishes before UpdateData starts, so an item that is no number throws
        // while the old bytes are still in place.
        UpdateData(type_, IsWindowsString() ? WideData(ToUtf16(text)) : TextToElements(type_, text));
    }
    cachedText_ = std::move(written);
}

void TExifTag::Assign(const TExifTag* source)
{
    if (!source)
        return SetElementCount(0);
    // Within one section the target keeps its own ID; a target without a section takes over the
    // source's.
    if (!section_ || source->section_ != section_)
        SetID(source->id_);
    UpdateData(source->type_, source->data_);
}

void TExifTag::SetID(TExifTagID id)
{
    if (id == id_)
        return;
    // The section hears of the new ID while the tag still carries the old one.
    Changing(id, DataSize());
    id_ = id;
    Changed(TExifTagChangeKind::ID);
}

void TExifTag::UpdateData(TExifDataType type, int count)
{
    if (type == type_ && std::max(count, 0) == ElementCount())
        return;
    Bytes data(SizeOf(type, count));
    // Types of equal width pass their bits on unchanged, as Long and SLong do. Byte, Short, Long,
    // SByte and SShort may also change width. Between other types, such as Short and Rational, the
    // new elements stay zero.
    if (ElementSize(type) == ElementSize(type_) || (IsInteger(type) && IsInteger(type_)))
        CopyLowBytes(data_, ElementSize(type_), data, ElementSize(type));
    UpdateData(type, data);
}

void TExifTag::UpdateData(TExifDataType type, ByteView data)
{
    // The size test comes first, since the remainder by 0 is undefined.
    Require(ElementSize(type) > 0 && data.size() % ElementSize(type) == 0, "whole elements of a known type");
    Changing(id_, CheckedCast<std::int32_t>(data.size()));
    const bool resized = data.size() != data_.size();
    // The new buffer is complete before the old one goes, so the view may point into this tag's
    // own data.
    data_ = Bytes(data.begin(), data.end());
    type_ = type;
    // Size refers to bytes, not elements: two Shorts replaced by one Long are 4 bytes both times
    // and count as Data.
    Changed(resized ? TExifTagChangeKind::Size : TExifTagChangeKind::Data);
}

void TExifTag::OverwriteData(ByteView data, int firstElement)
{
    const std::size_t offset = SizeOf(type_, firstElement);
    // SizeOf turns a negative index into offset 0, so the index needs its own test. In a tag of
    // three Shorts, element 1 starts at byte 2 and leaves room for 4 bytes.
    Require(firstElement >= 0 && offset + data.size() <= data_.size(), "data that fit into the tag");
    // Empty data compare equal and return here, so the index below names an existing byte.
    if (std::ranges::equal(data, Data().subspan(offset, data.size())))
        return;
    Changing(id_, DataSize());
    // The source may overlap the target when it is a view of this tag's data.
    std::memmove(&data_[offset], data.data(), data.size());
    Changed(TExifTagChangeKind::Data);
}

void TExifTag::Changing(TExifTagID id, std::int64_t dataSize)
{
    if (section_)
        section_->TagChanging(*this, id, dataSize);
}

void TExifTag::Changed(TExifTagChangeKind kind)
{
    if (kind != TExifTagChangeKind::ID)
        cachedText_.clear();
    if (section_)
        section_->TagChanged(kind);
}

} // namespace metadata
