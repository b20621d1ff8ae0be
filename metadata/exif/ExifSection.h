#pragma once

#include "metadata/DateTime.h"
#include "metadata/exif/ExifTag.h"

#include <iterator>
#include <memory>

namespace metadata {

class TCustomExifData;

/// Visits the tags of a section. Deleting the current tag does not make it skip the next one.
class TExifSectionEnumerator {
public:
    explicit TExifSectionEnumerator(const std::vector<std::unique_ptr<TExifTag>>& tags) : tags_(tags)
    {
        Settle();
    }

    bool operator==(std::default_sentinel_t) const { return !current_; }
    TExifTag& operator*() const { return *current_; }
    TExifSectionEnumerator& operator++();

private:
    void Settle() { current_ = index_ < tags_.size() ? tags_[index_].get() : nullptr; }

    const std::vector<std::unique_ptr<TExifTag>>& tags_;
    std::size_t index_ = 0;
    TExifTag* current_ = nullptr;
};

/// The tags of one directory, in ascending order of their IDs. This plain kind allows only edits
/// that leave the layout of the block alone: no new tag, no new ID, and no value that outgrows its
/// place. The others are an EIllegalEditOfExifData.
class TExifSection {
public:
    TExifSection(TCustomExifData& owner, TExifSectionKind kind) : owner_(owner), kind_(kind) {}
    virtual ~TExifSection() = default;
    TExifSection(const TExifSection&) = delete;
    TExifSection& operator=(const TExifSection&) = delete;

    virtual bool IsExtendable() const { return false; }
    TCustomExifData& Owner() const { return owner_; }
    TExifSectionKind Kind() const { return kind_; }
    TExifLoadFlags LoadFlags() const { return loadFlags_; }
    std::int64_t FirstEntryOffset() const { return firstEntryOffset_; }
    bool Modified() const { return modified_; }

    int Count() const { return static_cast<int>(tags_.size()); }
    TExifSectionEnumerator begin() const { return TExifSectionEnumerator(tags_); }
    std::default_sentinel_t end() const { return {}; }

    /// A loaded directory may hold an ID twice; these find the first.
    std::optional<int> FindIndex(TExifTagID id) const;
    TExifTag* Find(TExifTagID id) const;
    /// The tag, provided that it has one of the types and at least that many elements.
    TExifTag* Find(TExifTagID id, std::initializer_list<TExifDataType> types, int minimumCount = 1) const;
    bool TagExists(TExifTagID id, std::initializer_list<TExifDataType> types, int minimumCount = 1) const;

    /// Loading is no edit, and announces none.
    void LoadFromDirectory(const TTiffInfo& info, const TTiffDirectory& directory);
    void Load(const TTiffInfo& info, std::int64_t adjustment, std::int64_t offset);

    TExifTag& AddTag(TExifTagID id, TExifDataType type, int count);
    TExifTag& AddOrUpdateTag(TExifTagID id, TExifDataType type, int count);
    TExifTag& AddOrUpdateTag(TExifTagID id, TExifDataType type, platform::ByteView data);
    /// Hands the tag over; it is freed unless the caller keeps it.
    std::unique_ptr<TExifTag> Delete(int index);
    bool Remove(TExifTagID id);
    void RemoveTags(std::initializer_list<TExifTagID> ids);
    void Clear();
    void Assign(const TExifSection& source);

    // A getter gives nothing, or its default, for a tag that is absent, of another type or too short.
    std::optional<std::uint8_t> TryGetByteValue(TExifTagID id, int index) const;
    std::optional<std::uint16_t> TryGetWordValue(TExifTagID id, int index) const;
    std::optional<std::uint32_t> TryGetLongWordValue(TExifTagID id, int index) const;
    std::optional<std::string> TryGetStringValue(TExifTagID id) const;
    std::optional<std::u16string> TryGetWideStringValue(TExifTagID id) const;
    TExifOptionalLongWord GetLongWordValue(TExifTagID id, int index) const
    {
        return TryGetLongWordValue(id, index);
    }
    std::string GetStringValue(TExifTagID id, std::string_view defaultValue = {}) const;
    std::u16string GetWideStringValue(TExifTagID id, std::u16string_view defaultValue = {}) const;
    TExifFraction GetFractionValue(TExifTagID id, int index, TExifFraction defaultValue = {}) const;
    /// `subSecID` names the tag of the details section that holds the part of a second, or is 0.
    std::optional<TDateTime> GetDateTimeValue(TExifTagID id, TExifTagID subSecID,
                                              std::optional<TDateTime> defaultValue = {}) const;

    // A setter adds the tag, changes its type and lengthens it as needed. An empty text, no date
    // and a last fraction of 0/0 remove what is there.
    TExifTag& SetElement(TExifTagID id, TExifDataType type, int index, platform::ByteView value);
    void SetByteValue(TExifTagID id, int index, std::uint8_t value);
    void SetWordValue(TExifTagID id, int index, std::uint16_t value);
    void SetLongWordValue(TExifTagID id, int index, std::uint32_t value);
    void SetFractionValue(TExifTagID id, int index, TExifFraction value,
                          TExifDataType type = TExifDataType::Rational);
    void SetStringValue(TExifTagID id, std::string_view text);
    void SetWideStringValue(TExifTagID id, std::u16string_view text);
    void SetDateTimeValue(TExifTagID id, TExifTagID subSecID, std::optional<TDateTime> value);

private:
    friend class TExifTag;

    void CheckASCII(std::string_view text) const;
    void CheckNewID(TExifTagID id) const;
    void TagChanging(const TExifTag& tag, TExifTagID newID, std::int64_t newDataSize);
    void TagChanged(TExifTagChangeKind kind);
    void ForgetMakerNoteIn(const TExifTag& tag);
    void SortTags();
    void Changed();

    TCustomExifData& owner_;
    TExifSectionKind kind_;
    TExifLoadFlags loadFlags_;
    std::int64_t firstEntryOffset_ = 0;
    bool modified_ = false;
    std::vector<std::unique_ptr<TExifTag>> tags_;
};

/// Allows every edit but two tags with one ID.
class TExtendableExifSection : public TExifSection {
public:
    using TExifSection::TExifSection;

    bool IsExtendable() const override { return true; }
};

} // namespace metadata
