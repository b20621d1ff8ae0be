/*
 * Keeps the tags of one Exif directory in order of their IDs and gives typed access to their
 * values. Getters go through Find, which checks type and count, and decode little-endian bytes;
 * setters encode the value and end in AddOrUpdateTag or a removal. Checks that can refuse an edit
 * come before the change, and Changed afterwards marks the section and tells the owner. Lookups
 * are binary searches, so a step that loads tags or changes an ID has to sort them again. Edits of
 * several tags are grouped by the owner's InOneUpdate.
 */
#include "metadata/exif/ExifSection.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/exif/CustomExifData.h"
#include "metadata/exif/ExifText.h"
#include "platform/base/Checked.h"

namespace metadata {

using namespace platform;
using enum TExifDataType;

namespace {

// The argument types fix the length, so they must have the width of the stored numbers. Two 32-bit
// numbers, 1 and 2, give the eight bytes 01 00 00 00 02 00 00 00.
template <class... Numbers>
Bytes LittleEndian(Numbers... numbers)
{
    Bytes bytes((sizeof numbers + ...));
    std::uint8_t* target = bytes.data();
    ((StoreLE(target, numbers), target += sizeof numbers), ...);
    return bytes;
}

/// Empty when the tag has no such element.
ByteView ElementOf(const TExifTag* tag, int index)
{
    if (!tag || index < 0 || index >= tag->ElementCount())
        return {};
    const std::size_t size = ElementSize(tag->DataType());
    // For the third Short, index 2, this is the two bytes from offset 4.
    return tag->Data().subspan(index * size, size);
}

// Widens with zeros and ignores the sign: an SByte of -1, stored as FF, reads as the word 255. An
// empty element gives nothing.
template <class T>
std::optional<T> ZeroExtended(ByteView element)
{
    if (element.empty())
        return std::nullopt;
    std::array<std::uint8_t, sizeof(T)> bytes{};
    std::copy_n(element.begin(), std::min(element.size(), bytes.size()), bytes.begin());
    return LoadLE<T>(bytes.data());
}

} // namespace

TExifSectionEnumerator& TExifSectionEnumerator::operator++()
{
    // Moves on only if the current tag is still in its place. After it is deleted the next tag has
    // moved to the same index: without B, the list A, B, C has C at index 1. Only the address is
    // compared, as the tag may be freed.
    if (index_ < tags_.size() && tags_[index_].get() == current_)
        ++index_;
    Settle();
    return *this;
}

// The lower bound is the first of several tags with one ID, and needs the list to be sorted.
std::optional<int> TExifSection::FindIndex(TExifTagID id) const
{
    const auto place = std::ranges::lower_bound(tags_, id, {}, &TExifTag::ID);
    if (place == tags_.end() || (*place)->ID() != id)
        return std::nullopt;
    return static_cast<int>(place - tags_.begin());
}

TExifTag* TExifSection::Find(TExifTagID id) const
{
    const auto index = FindIndex(id);
    return index ? tags_[*index].get() : nullptr;
}

// A tag of another type or with too few elements is treated like a missing one, which the getters
// rely on.
TExifTag* TExifSection::Find(TExifTagID id, std::initializer_list<TExifDataType> types,
                             int minimumCount) const
{
    TExifTag* tag = Find(id);
    return tag && tag->HasType(types) && tag->ElementCount() >= minimumCount ? tag : nullptr;
}

bool TExifSection::TagExists(TExifTagID id, std::initializer_list<TExifDataType> types,
                             int minimumCount) const
{
    return Find(id, types, minimumCount) != nullptr;
}

void TExifSection::LoadFromDirectory(const TTiffInfo& info, const TTiffDirectory& directory)
{
    tags_.clear();
    loadFlags_ = directory.LoadFlags;
    // Taken from the directory as it stands in the file, before sorting can put another tag in
    // front; 0 for an empty directory.
    firstEntryOffset_ = directory.Entries.empty() ? 0 : directory.Entries.front().EntryOffset;
    for (const TTiffDirectoryEntry& entry : directory.Entries)
        tags_.push_back(std::make_unique<TExifTag>(this, entry, info));
    // Nothing here requires the entries to come in ascending order, but FindIndex does.
    SortTags();
    modified_ = false;
}

void TExifSection::Load(const TTiffInfo& info, std::int64_t adjustment, std::int64_t offset)
{
    LoadFromDirectory(info, LoadTiffDirectory(info, adjustment, offset));
}

// CheckNewID throws before anything is changed. Inserting at the lower bound keeps the order
// without a new sort.
TExifTag& TExifSection::AddTag(TExifTagID id, TExifDataType type, int count)
{
    CheckNewID(id);
    const auto place = std::ranges::lower_bound(tags_, id, {}, &TExifTag::ID);
    TExifTag& tag = **tags_.insert(place, std::make_unique<TExifTag>(this, id, type, count));
    Changed();
    return tag;
}

TExifTag& TExifSection::AddOrUpdateTag(TExifTagID id, TExifDataType type, int count)
{
    TExifTag* tag = Find(id);
    if (!tag)
        return AddTag(id, type, count);
    tag->UpdateData(type, count);
    return *tag;
}

TExifTag& TExifSection::AddOrUpdateTag(TExifTagID id, TExifDataType type, ByteView data)
{
    // Guards the division below, since the size of a type that isn't known is no divisor.
    Require(ElementSize(type) > 0, "a known Exif data type");
    TExifTag* found = Find(id);
    // Six bytes of Short make three elements. The new tag gets its size here and its content from
    // UpdateData.
    TExifTag& tag = found ? *found : AddTag(id, type, CheckedCast<int>(data.size() / ElementSize(type)));
    tag.UpdateData(type, data);
    return tag;
}

std::unique_ptr<TExifTag> TExifSection::Delete(int index)
{
    Require(index >= 0 && index < Count(), "the index of a tag");
    // The tag is moved out before its slot is erased, so it is still there for the maker note
    // check and for the caller.
    std::unique_ptr<TExifTag> tag = std::move(tags_[index]);
    tags_.erase(tags_.begin() + index);
    tag->section_ = nullptr;
    ForgetMakerNoteIn(*tag);
    Changed();
    return tag;
}

// Takes away the first tag with the ID, and returns false when there is none. RemoveTags also
// takes duplicates.
bool TExifSection::Remove(TExifTagID id)
{
    const auto index = FindIndex(id);
    if (index)
        Delete(*index);
    return index.has_value();
}

void TExifSection::RemoveTags(std::initializer_list<TExifTagID> ids)
{
    owner_.InOneUpdate([&] {
        // Runs backwards, so that a deletion doesn't shift the tags still to be looked at.
        for (int index = Count() - 1; index >= 0; --index)
            if (std::ranges::count(ids, tags_[index]->ID()) > 0)
                Delete(index);
    });
}

void TExifSection::Clear()
{
    owner_.InOneUpdate([&] {
        while (!tags_.empty())
            Delete(Count() - 1);
        loadFlags_ = {};
    });
}

void TExifSection::Assign(const TExifSection& source)
{
    // Clearing first would otherwise empty the source as well.
    if (&source == this)
        return;
    owner_.InOneUpdate([&] {
        Clear();
        // A loaded source may hold an ID twice; AddTag would throw at the second, whereas here the
        // last one's data stays.
        for (const TExifTag& tag : source)
            AddOrUpdateTag(tag.ID(), tag.DataType(), tag.Data());
    });
}

std::optional<std::uint8_t> TExifSection::TryGetByteValue(TExifTagID id, int index) const
{
    return ZeroExtended<std::uint8_t>(ElementOf(Find(id, {Byte, SByte, Undefined}), index));
}

std::optional<std::uint16_t> TExifSection::TryGetWordValue(TExifTagID id, int index) const
{
    return ZeroExtended<std::uint16_t>(ElementOf(Find(id, {Byte, SByte, Short, SShort}), index));
}

// Narrower types are accepted and widened, so a dimension stored as a Short can be read as a long
// word.
std::optional<std::uint32_t> TExifSection::TryGetLongWordValue(TExifTagID id, int index) const
{
    return ZeroExtended<std::uint32_t>(ElementOf(Find(id, {Byte, SByte, Short, SShort, Long, SLong}), index));
}

std::optional<std::string> TExifSection::TryGetStringValue(TExifTagID id) const
{
    const TExifTag* tag = Find(id, {Ascii});
    return tag ? std::optional<std::string>(tag->AsciiText()) : std::nullopt;
}

std::optional<std::u16string> TExifSection::TryGetWideStringValue(TExifTagID id) const
{
    // Two bytes are one UTF-16 unit, the least that makes a text.
    const TExifTag* tag = Find(id, {Byte}, 2);
    return tag ? std::optional(tag->WideText()) : std::nullopt;
}

std::string TExifSection::GetStringValue(TExifTagID id, std::string_view defaultValue) const
{
    return TryGetStringValue(id).value_or(std::string(defaultValue));
}

std::u16string TExifSection::GetWideStringValue(TExifTagID id, std::u16string_view defaultValue) const
{
    return TryGetWideStringValue(id).value_or(std::u16string(defaultValue));
}

TExifFraction TExifSection::GetFractionValue(TExifTagID id, int index, TExifFraction defaultValue) const
{
    const ByteView element = ElementOf(Find(id, {Rational, SRational}), index);
    if (element.empty())
        return defaultValue;
    // The numerator comes first, the denominator four bytes later. Both are read as unsigned, for
    // SRational too.
    return {LoadLE<std::uint32_t>(&element[0]), LoadLE<std::uint32_t>(&element[4])};
}

std::optional<TDateTime> TExifSection::GetDateTimeValue(TExifTagID id, TExifTagID subSecID,
                                                        std::optional<TDateTime> defaultValue) const
{
    const std::optional<TDateTime> value = ExifTextToDateTime(GetStringValue(id));
    if (!value)
        return defaultValue;
    // The part of a second lies in the details section, whichever section holds the date. Without
    // a readable date it isn't looked at.
    return subSecID == 0 ? *value : *value + SubSecValue(owner_.Details().GetStringValue(subSecID));
}

// Writes one element and leaves the count as it is or raises it: index 2 on a tag with one element
// gives three. A tag of another type is changed to the given one.
TExifTag& TExifSection::SetElement(TExifTagID id, TExifDataType type, int index, ByteView value)
{
    Require(index >= 0 && std::ssize(value) == ElementSize(type),
            "one element, at an index that is not negative");
    const TExifTag* found = Find(id);
    // CheckedSum keeps the largest possible index from overflowing when one is added.
    TExifTag& tag =
        AddOrUpdateTag(id, type, std::max(found ? found->ElementCount() : 0, CheckedSum<int>(index, 1)));
    tag.OverwriteData(value, index);
    return tag;
}

void TExifSection::SetByteValue(TExifTagID id, int index, std::uint8_t value)
{
    SetElement(id, Byte, index, LittleEndian(value));
}

void TExifSection::SetWordValue(TExifTagID id, int index, std::uint16_t value)
{
    SetElement(id, Short, index, LittleEndian(value));
}

void TExifSection::SetLongWordValue(TExifTagID id, int index, std::uint32_t value)
{
    SetElement(id, Long, index, LittleEndian(value));
}

void TExifSection::SetFractionValue(TExifTagID id, int index, TExifFraction value, TExifDataType type)
{
    TExifTag* tag = Find(id);
    // With no tag this is -1, which no valid index equals, so clearing a missing fraction does
    // nothing.
    const int last = tag ? tag->ElementCount() - 1 : -1;
    // With three elements, 0/0 at index 1 is written, since removing it would shift the one
    // behind; at index 2 it shortens the tag to two; at index 5 nothing happens. As the sole
    // element it removes the tag.
    if (value != TExifFraction{} || index < last)
        SetElement(id, type, index, LittleEndian(value.Numerator, value.Denominator));
    else if (index == last && index == 0)
        Remove(id);
    else if (index == last && tag)
        tag->SetElementCount(index);
}

void TExifSection::SetStringValue(TExifTagID id, std::string_view text)
{
    // Comes first, so that a refused text leaves the old value in place.
    CheckASCII(text);
    if (text.empty())
        Remove(id);
    else
        AddOrUpdateTag(id, Ascii, AsciiData(text));
}

void TExifSection::SetWideStringValue(TExifTagID id, std::u16string_view text)
{
    if (text.empty())
        Remove(id);
    else
        AddOrUpdateTag(id, Byte, WideData(text));
}

void TExifSection::SetDateTimeValue(TExifTagID id, TExifTagID subSecID, std::optional<TDateTime> value)
{
    SetStringValue(id, value ? DateTimeToExifText(value) : "");
    TExifSection& details = owner_.Details();
    // The part of a second is updated where its tag exists, so it can't go on describing the old
    // time; a new tag is added only if the owner asks for it. No date removes it.
    if (subSecID != 0 && (details.Find(subSecID) || owner_.AlwaysWritePreciseTimes))
        details.SetStringValue(subSecID, value ? SubSecText(*value) : "");
}

void TExifSection::CheckASCII(std::string_view text) const
{
    if (owner_.EnforceASCII && !IsASCIIText(text))
        throw ENotOnlyASCIIError();
}

// A section that can't be extended refuses any new ID, even one that is free.
void TExifSection::CheckNewID(TExifTagID id) const
{
    if (!IsExtendable())
        throw EIllegalEditOfExifData();
    if (Find(id))
        throw ETagAlreadyExists(id);
}

// Must run before the edit, while the tag still has its old ID and data. A throw here stops the
// edit.
void TExifSection::TagChanging(const TExifTag& tag, TExifTagID newID, std::int64_t newDataSize)
{
    if (newID != tag.ID())
        CheckNewID(newID);
    // A value up to the inline size fits in the directory entry itself; a larger one must fit the
    // room it was loaded from. With 12 bytes loaded, 12 pass and 13 throw.
    if (!IsExtendable() && newDataSize > TiffInlineSize && newDataSize > tag.InitialDataSize())
        throw EIllegalEditOfExifData();
    // Comes after the checks, so a refused edit keeps the maker note type, and sees the old ID, so
    // renaming the maker note counts too.
    ForgetMakerNoteIn(tag);
}

void TExifSection::TagChanged(TExifTagChangeKind kind)
{
    if (kind == TExifTagChangeKind::ID)
        SortTags();
    Changed();
}

// The tag ID alone isn't enough: the same number in another section is no maker note.
void TExifSection::ForgetMakerNoteIn(const TExifTag& tag)
{
    if (kind_ == TExifSectionKind::Details && tag.ID() == ExifTag::MakerNote)
        owner_.ResetMakerNoteType();
}

void TExifSection::SortTags()
{
    // Stable, so tags with one ID keep their loaded order and Find goes on returning the first.
    std::ranges::stable_sort(tags_, {}, &TExifTag::ID);
}

void TExifSection::Changed()
{
    // Set before the owner is told, so that the section already counts as modified when the owner
    // reacts.
    modified_ = true;
    owner_.Changed(this);
}

} // namespace metadata
