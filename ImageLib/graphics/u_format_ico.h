// Icon and cursor files. They stand beside the format registry, since one holds the same picture
// in several sizes and depths.
#pragma once

#include "ImageLib/graphics/IconDepth.h"
#include "platform/base/Icon.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace imaging {

class EIconException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Red + green * 256 + blue * 65536.
using TColor = std::uint32_t;

/// A directory entry with the bits per pixel in place of the colour count.
struct TIconEntryInfo {
    std::uint8_t Width; ///< As stored, like the height; see `platform::IconSideOf`.
    std::uint8_t Height;
    std::uint8_t BitDepth;
    std::uint8_t Reserved;
    std::uint16_t Planes;   ///< Of a cursor, the hotspot's x.
    std::uint16_t BitCount; ///< Of a cursor, the hotspot's y.
    std::uint32_t DataSize;
    std::uint32_t DataOffset; ///< As it was last computed.
};

class TIconCursorList;

/// One entry of a list, which must outlive it.
class TIconCursorImage {
public:
    /// A blank image: black, and masked throughout.
    TIconCursorImage(const TIconCursorList& owner, TIconDepth depth, int width, int height);
    /// Reads the entry whose directory record is at the stream's position. Whether or not that
    /// succeeds, the stream then stands at the next record.
    static std::unique_ptr<TIconCursorImage> CreateFromStream(const TIconCursorList& owner,
                                                              platform::MemoryStream& stream);
    TIconCursorImage(const TIconCursorImage&) = delete;
    TIconCursorImage& operator=(const TIconCursorImage&) = delete;

    static bool CheckFormat(TIconDepth depth, int width, int height);
    static bool IsValidBitCount(int bits);

    bool IsIcon() const { return !IsCursor(); }
    bool IsCursor() const;
    TIconDepth Depth() const { return depth_; }
    TIconEntryInfo GetEntryInfo() const;
    std::uint32_t GetDataSize() const { return icon_.DataSize(); }
    std::uint32_t GetDataOffset() const;

    int GetPaletteCount() const;
    TColor GetPaletteColor(int index) const;
    /// -1 when the palette does not have it.
    int IndexOfColor(TColor color) const;
    int CountColorPixels(TColor color) const;

    /// Lets `edit` change the pixels and colours of the two bitmaps, but not their size or format.
    void EditBitmaps(const std::function<void(platform::Bitmap& color, platform::Bitmap& mask)>& edit);
    void Draw(platform::Bitmap& canvas, int x, int y) const { icon_.Draw(canvas, x, y); }

    void Assign(const TIconCursorImage& source);
    /// Keeps the depth. A failure leaves a blank image.
    void Assign(const platform::Icon& source);
    void AssignTo(platform::Icon& target) const { target = icon_; }

    void WriteDirEntry(platform::Stream& stream);
    void WriteImageData(platform::Stream& stream) const { icon_.WriteData(stream); }
    /// Writes a file of this image alone.
    void SaveToFile(const std::filesystem::path& name) const;

private:
    friend TIconCursorList;

    void InitBlank(TIconDepth depth, int width, int height);
    platform::Bitmap SetupColorBitmap(int width, int height) const;
    void FitEntryToIcon();
    void UpdateIconHandle(platform::Bitmap color, platform::Bitmap mask);

    const TIconCursorList& owner_;
    platform::IconDirEntry entry_;
    platform::Icon icon_;
    TIconDepth depth_ = TIconDepth::icd1Bit;
};

/// The size is the sum of the width and height bytes as stored.
enum class IconSortKey : std::uint8_t { None, DepthThenSize, SizeThenDepth };

class TIconCursorList final {
public:
    TIconCursorList() = default;
    ~TIconCursorList() { Clear(); }
    TIconCursorList(const TIconCursorList&) = delete;
    TIconCursorList& operator=(const TIconCursorList&) = delete;

    int Count() const { return static_cast<int>(images_.size()); }
    TIconCursorImage& GetItem(int index) const;
    /// -1 when it is not in the list.
    int IndexOf(const TIconCursorImage& image) const;
    bool IsCursorFile() const { return isCursorFile_; }
    IconSortKey SortKey() const { return sortKey_; }
    bool IsDescending() const { return descending_; }

    TIconCursorImage& Add(TIconDepth depth, int width, int height);
    /// Before an existing position.
    void Insert(int index, std::unique_ptr<TIconCursorImage> image);
    void Delete(int index);
    /// Gives the position that it had.
    int Remove(const TIconCursorImage& image);
    void Clear();
    void Sort(IconSortKey key, bool descending);
    void Assign(const TIconCursorList& source);

    // When some entries cannot be read, a load throws, and the list holds the others.
    void LoadFromFile(const std::filesystem::path& name);
    /// Reads the stream from its beginning.
    void LoadFromStream(platform::Stream& stream);

    void SaveToFile(const std::filesystem::path& name);
    void SaveToStream(platform::Stream& stream);

    std::function<void(TIconCursorList&)> OnChange;

private:
    friend TIconCursorImage;

    void ParseStream(platform::MemoryStream& file);
    TIconCursorImage& Append(std::unique_ptr<TIconCursorImage> image);
    void CheckIndex(int index) const;
    void UpdateDataOffsets() const;
    platform::IconFileHeader HeaderFor(int count) const;
    void Changed();

    std::vector<std::unique_ptr<TIconCursorImage>> images_;
    bool isCursorFile_ = false;
    bool descending_ = false;
    IconSortKey sortKey_ = IconSortKey::None;
};

} // namespace imaging
