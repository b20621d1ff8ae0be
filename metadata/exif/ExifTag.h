#pragma once

#include "metadata/exif/TiffDirectory.h"

namespace metadata {

class TExifSection;

enum class TExifTagChangeKind : std::uint8_t { Data, Size, ID };

/// One field of a section. Its numbers are little-endian, whatever the file's byte order. An edit
/// that the section refuses throws and leaves the tag as it was.
class TExifTag {
public:
    /// The data start as zeros. Neither constructor adds the tag to the section.
    TExifTag(TExifSection* section, TExifTagID id, TExifDataType type, int count);
    /// An invalid entry gives an Undefined tag without elements.
    TExifTag(TExifSection* section, const TTiffDirectoryEntry& entry, const TTiffInfo& info);
    TExifTag(const TExifTag&) = delete;
    TExifTag& operator=(const TExifTag&) = delete;

    TExifSection* Section() const { return section_; }
    TExifTagID ID() const { return id_; }
    TExifDataType DataType() const { return type_; }
    int ElementCount() const;
    platform::ByteView Data() const { return data_; }
    std::int64_t DataSize() const { return std::ssize(data_); }

    /// The size that the value had when the tag was made or loaded.
    std::int64_t InitialDataSize() const { return initialDataSize_; }
    /// Where the value lay in the block; 0 for a tag that was made in memory.
    std::int64_t LoadedDataOffset() const { return loadedDataOffset_; }
    void SetLoadedDataOffset(std::int64_t offset) { loadedDataOffset_ = offset; }
    bool WellFormed() const { return wellFormed_; }

    bool HasType(std::initializer_list<TExifDataType> types) const;
    /// Whether the bytes are UTF-16 text.
    bool IsWindowsString() const;
    bool IsPadding() const;

    /// Text as it is, Undefined bytes in hexadecimal, numbers as a list with commas.
    const std::string& AsString() const;
    void SetAsString(std::string_view text);
    /// An Ascii or a UTF-16 value without its terminator.
    std::string_view AsciiText() const;
    std::u16string WideText() const;

    /// Without a source the tag loses its elements. One of another section passes on its ID too.
    void Assign(const TExifTag* source);
    void SetID(TExifTagID id);
    void SetDataType(TExifDataType type) { UpdateData(type, ElementCount()); }
    void SetElementCount(int count) { UpdateData(type_, count); }
    /// Integers keep their values, as far as the new type holds them. New elements are zero.
    void UpdateData(TExifDataType type, int count);
    /// The size of the data sets the element count.
    void UpdateData(TExifDataType type, platform::ByteView data);
    /// Replaces bytes of the value, starting at an element. Announces only a real change.
    void OverwriteData(platform::ByteView data, int firstElement = 0);

private:
    friend class TExifSection;

    void Changing(TExifTagID id, std::int64_t dataSize);
    void Changed(TExifTagChangeKind kind);

    TExifSection* section_;
    TExifTagID id_;
    TExifDataType type_;
    platform::Bytes data_;
    std::int64_t initialDataSize_;
    std::int64_t loadedDataOffset_ = 0;
    bool wellFormed_ = true;
    mutable std::string cachedText_;
};

/// A text with its terminator, as a tag holds it.
platform::Bytes AsciiData(std::string_view text);
platform::Bytes WideData(std::u16string_view text);

} // namespace metadata
