#pragma once

#include "metadata/exif/MakerNotes.h"
#include "metadata/exif/PropertyObjects.h"
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"
#include "metadata/xmp/ReaderWriter.Exif.XMPUtils.h"

#include <functional>

namespace metadata {

using TContainedXMPPacket = TXMPPacket;

/// What loading found in a JPEG.
struct TMetadataLoadFlags {
    bool Exif = false;
    bool XMP = false;
};

/// A run of the loaded block, counted from its TIFF header.
struct TLoadedBytes {
    std::int64_t Offset = 0;
    platform::Bytes Data;
};

/// Where something lay in the loaded block, and how many bytes it had there.
struct TLoadedRoom {
    std::int64_t Offset = 0;
    std::int64_t Size = 0;

    std::int64_t End() const { return Offset + Size; }
};

/// Where the loaded block held what. A block that fitted into its segment fits again with every
/// directory and value back in its old place.
struct TLoadedLayout {
    /// The directories by section kind; none for one that was not loaded or held no entry.
    std::array<std::optional<TLoadedRoom>, AllSectionKinds.size()> Directories;
    /// The room that IFD1 gave the thumbnail's JPEG data.
    std::optional<TLoadedRoom> Thumbnail;
    /// With a maker note: the runs that no directory of the block accounts for. The note may keep
    /// values there, in front of it as well as behind, and so may what its layout hides.
    std::vector<TLoadedBytes> Unaccounted;
};

/// The Exif block and the XMP packet of a JPEG. Its sections are plain ones, which keep the layout
/// of the block; TExifData allows every edit and can save.
class TCustomExifData {
public:
    TCustomExifData() : TCustomExifData(MakeSection<TExifSection>) {}
    virtual ~TCustomExifData() = default;
    TCustomExifData(const TCustomExifData&) = delete;
    TCustomExifData& operator=(const TCustomExifData&) = delete;

    /// Reads the first Exif and the first XMP segment of the JPEG at the stream's position, and
    /// keeps its segments of IPTC records as they stand and the resolution of its JFIF segment. A JPEG
    /// without them is no error. Loading announces no change and leaves `Modified` false.
    void LoadFromJPEGStream(platform::Stream& stream);
    /// The IPTC segments and the JFIF density go with the XMP packet.
    virtual void Clear(bool xmpToo = true);
    /// Whether there is no Exif data; the XMP packet does not count.
    virtual bool IsEmpty() const;

    TMetadataLoadFlags LoadFlags() const { return loadFlags_; }
    std::endian ByteOrder() const { return byteOrder_; }
    /// The position of the TIFF header in the stream that was loaded.
    std::int64_t OffsetBase() const { return offsetBase_; }
    std::int64_t XMPSegmentOffset() const { return xmpSegmentOffset_; }
    std::int64_t XMPSegmentSize() const { return xmpSegmentSize_; }
    /// Every segment of Photoshop's image resources, in file order. They are carried unparsed, so
    /// that the digest which Photoshop keeps of the IPTC records stays true.
    const std::vector<TFoundJPEGSegment>& IPTCSegments() const { return iptcSegments_; }
    /// The resolution that the JPEG's first JFIF segment gives, if any. A rewrite puts it into the
    /// JFIF segment of the JPEG that it writes, whose encoder knew nothing of it.
    const std::optional<TJFIFDensity>& JFIFDensity() const { return jfifDensity_; }

    /// The maker note is parsed when its section is first asked for.
    TExifSection& GetSection(TExifSectionKind kind);
    std::array<TExifSection*, AllSectionKinds.size()> Sections();
    TExifSection& General() const { return Section(TExifSectionKind::General); }
    TExifSection& Details() const { return Section(TExifSectionKind::Details); }
    TExifSection& GPS() const { return Section(TExifSectionKind::GPS); }

    TMakerNoteClass MakerNoteClass() const { return makerNoteClass_; }
    const TExifMakerNote& MakerNote();
    const TMakerNoteOverhang& MakerNoteOverhang() const { return makerNoteOverhang_; }
    /// Where the loaded block held its directories, its thumbnail and the bytes that none of them
    /// accounts for; empty for data that were not loaded.
    const TLoadedLayout& LoadedLayout() const { return loadedLayout_; }
    void ResetMakerNoteType();

    /// Parses the loaded segment when first called, and then throws EInvalidXMPPacket for a bad one.
    TXMPPacket& XMPPacket();
    TXMPUpdatePolicy UpdatePolicy() const { return packet_.UpdatePolicy; }
    void SetUpdatePolicy(TXMPUpdatePolicy policy) { packet_.UpdatePolicy = policy; }
    /// Leaves a segment that cannot be parsed as it is.
    void RemoveXMPProperties(TXMPKnownSchema schema, std::initializer_list<std::string_view> names);
    /// Passes a tag's new text on to the XMP properties that repeat it; the empty text removes them.
    void UpdateXMP(const TagProperty& property, std::string_view text);

    /// Changes between these two are announced once, at the outermost `EndUpdate`.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void InOneUpdate(const std::function<void()>& edit);
    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    // The accessors of the properties in ExifProperty. An empty text, no date and the first value of
    // an enumeration stand for a missing tag.
    std::string Get(const TextProperty& property) const;
    std::u16string Get(const WideTextProperty& property) const;
    std::u16string Get(const AuthorProperty& property) const;
    std::u16string Get(const CommentsProperty& property) const;
    std::optional<TDateTime> Get(const DateTimeProperty& property) const;
    std::optional<TDateTime> Get(const GPSDateTimeProperty& property) const;
    template <class Enum>
    Enum Get(const EnumProperty<Enum>& property) const
    {
        return static_cast<Enum>(GetCode(property));
    }

    void Set(const TextProperty& property, std::string_view text);
    void Set(const DescriptionProperty& property, std::string_view text);
    void Set(const WideTextProperty& property, std::u16string_view text);
    void Set(const AuthorProperty& property, std::u16string_view text);
    void Set(const CommentsProperty& property, std::u16string_view text);
    void Set(const DateTimeProperty& property, std::optional<TDateTime> value);
    void Set(const GPSDateTimeProperty& property, std::optional<TDateTime> value);
    template <class Enum>
    void Set(const EnumProperty<Enum>& property, Enum value)
    {
        SetCode(property, static_cast<unsigned>(value));
    }

    /// The index is 0 for the hours, 1 for the minutes and 2 for the seconds.
    TExifFraction GPSTimeStamp(int index) const;
    void SetGPSTimeStamp(int index, TExifFraction value);
    void SetPixelDimension(TExifTagID id, TExifOptionalLongWord value);

    TCustomExifVersion ExifVersion{*this, TExifVersion};
    TCustomExifVersion FlashPixVersion{*this, TFlashPixVersion};
    TCustomExifVersion GPSVersion{*this, TGPSVersion};
    TCustomExifVersion InteropVersion{*this, TInteropVersion};
    TCustomExifResolution Resolution{*this, TImageResolution};
    TCustomExifResolution FocalPlaneResolution{*this, TFocalPlaneResolution};
    TCustomExifResolution ThumbnailResolution{*this, TThumbnailResolution};
    TExifFlashInfo Flash{*this};
    TISOSpeedRatings ISOSpeedRatings{*this};
    TGPSLatitude GPSLatitude{*this, ExifTag::GPSLatitude};
    TGPSLongitude GPSLongitude{*this, ExifTag::GPSLongitude};
    TGPSLatitude GPSDestLatitude{*this, ExifTag::GPSDestLatitude};
    TGPSLongitude GPSDestLongitude{*this, ExifTag::GPSDestLongitude};

    /// Whether setting a date adds a missing tag for the part of a second.
    bool AlwaysWritePreciseTimes = false;
    bool EnforceASCII = true;
    std::function<void(TCustomExifData&)> OnChange;

protected:
    using SectionFactory = std::unique_ptr<TExifSection>(TCustomExifData&, TExifSectionKind);

    explicit TCustomExifData(SectionFactory* makeSection);

    template <class SectionClass>
    static std::unique_ptr<TExifSection> MakeSection(TCustomExifData& owner, TExifSectionKind kind)
    {
        return std::make_unique<SectionClass>(owner, kind);
    }

    /// Reads an Exif block, from its "Exif" header on, into the cleared object.
    virtual void DoLoadFromStream(platform::Stream& stream);
    virtual void Changed(TExifSection* section);

    /// Runs `load` so that it counts as no change.
    void AsLoading(const std::function<void()>& load);
    /// Unlike `GetSection`, parses no maker note.
    TExifSection& Section(TExifSectionKind kind) const { return *sections_.at(IndexOf(kind)); }
    /// The value of a tag that leads to other data in the block.
    static std::optional<std::int32_t> PointerIn(const TExifSection& section, TExifTagID id);
    /// Writes the XMP segment, if there is anything to write.
    void WriteXMPSegment(platform::Stream& stream);

private:
    friend class TExifSection;

    void ReadSegments(platform::Stream& stream);
    void RecordLoadedLayout(const TTiffInfo& info);
    void RecordRunsOfTheMakerNote(const TExifTag& note, const std::vector<TLoadedRoom>& directories,
                                  const std::vector<TLoadedRoom>& values);
    void LoadSubDirectory(const TTiffInfo& info, const TExifSection& holder, TExifTagID pointer,
                          TExifSectionKind kind);
    TExifSection& SectionOf(const TagProperty& property) const { return Section(property.Section); }
    void UpdateXMP(const XMPTarget& target, std::string_view text);
    unsigned GetCode(const CodeProperty& property) const;
    void SetCode(const CodeProperty& property, unsigned value);

    std::array<std::unique_ptr<TExifSection>, AllSectionKinds.size()> sections_;
    std::endian byteOrder_ = std::endian::little;
    std::int64_t offsetBase_ = 0;
    TMetadataLoadFlags loadFlags_;

    TMakerNoteClass makerNoteClass_ = TMakerNoteClass::TUnrecognizedMakerNote;
    std::optional<TExifMakerNote> makerNote_;
    TMakerNoteOverhang makerNoteOverhang_;
    TLoadedLayout loadedLayout_;

    TContainedXMPPacket packet_;
    std::optional<TFoundJPEGSegment> unparsedXMP_;
    std::int64_t xmpSegmentOffset_ = 0;
    std::int64_t xmpSegmentSize_ = 0;
    std::vector<TFoundJPEGSegment> iptcSegments_;
    std::optional<TJFIFDensity> jfifDensity_;

    int updateCount_ = 0;
    bool changePending_ = false;
    bool modified_ = false;
};

} // namespace metadata
