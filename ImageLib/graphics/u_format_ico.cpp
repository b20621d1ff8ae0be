/*
 * Keeps a list of icon or cursor images and reads and writes it as one file. Loading takes the
 * whole stream into memory, checks the header and lets each image read itself; saving builds the
 * file in memory and hands it over in one piece. The list owns its images, and each image refers
 * back to the list it was made for. Changes to the list are reported through OnChange, and the
 * sort key is dropped when an added or inserted image may break the order.
 */
#include "ImageLib/graphics/u_format_ico.h"

#include "platform/base/Checked.h"
#include "platform/base/FileReplacement.h"

#include <fmt/core.h>

namespace imaging {
namespace {

using namespace platform;

constexpr int MostEntries = 64;

IconFileHeader ReadHeader(Stream& file)
{
    // The array starts as zeros, so after a short read the header is still defined; the complete
    // flag then rejects it along with a wrong type or a count outside 1 to 64.
    std::array<std::uint8_t, sizeof(IconFileHeader)> bytes{};
    const bool complete = file.Read(bytes) == bytes.size();
    const auto header = std::bit_cast<IconFileHeader>(bytes);
    const bool knownType = header.Type == IconFileHeader::Icons || header.Type == IconFileHeader::Cursors;
    if (!complete || header.Reserved != 0 || !knownType || header.Count == 0 || header.Count > MostEntries)
        throw EIconException("Not a valid icon file header.");
    return header;
}

// Pairs compare by their first part and use the second for ties. Size is width plus height, so 32
// x 32 and 16 x 48 both count 64 and rank alike at equal depth. Other keys rank all images the
// same.
std::pair<int, int> RankOf(const TIconCursorImage& image, IconSortKey key)
{
    const TIconEntryInfo info = image.GetEntryInfo();
    const int size = info.Width + info.Height;
    const auto depth = static_cast<int>(image.Depth());
    switch (key) {
    case IconSortKey::DepthThenSize:
        return {depth, size};
    case IconSortKey::SizeThenDepth:
        return {size, depth};
    default:
        return {};
    }
}

} // namespace

TIconCursorImage& TIconCursorList::GetItem(int index) const
{
    CheckIndex(index);
    return *images_[index];
}

// Images are compared by address, so an equal copy is not found.
int TIconCursorList::IndexOf(const TIconCursorImage& image) const
{
    const auto found = std::ranges::find_if(images_, [&](const auto& held) { return held.get() == &image; });
    return found == images_.end() ? -1 : static_cast<int>(found - images_.begin());
}

TIconCursorImage& TIconCursorList::Add(TIconDepth depth, int width, int height)
{
    TIconCursorImage& image = Append(std::make_unique<TIconCursorImage>(*this, depth, width, height));
    sortKey_ = IconSortKey::None;
    Changed();
    return image;
}

void TIconCursorList::Insert(int index, std::unique_ptr<TIconCursorImage> image)
{
    // The index must name a present image, which then moves back by one. With three images 0 to 2
    // are accepted and 3 throws; Add is the way to append.
    CheckIndex(index);
    if (!image)
        throw EIconException("Can not add Nil entries to icon list.");
    // Its offset would be reckoned in the other list, and the file written with it.
    Require(&image->owner_ == this, "the image must have been made for this list");
    images_.insert(images_.begin() + index, std::move(image));
    UpdateDataOffsets();
    sortKey_ = IconSortKey::None;
    Changed();
}

void TIconCursorList::Delete(int index)
{
    CheckIndex(index);
    // This destroys the image, so references to it end here. The sort key stays, since removal
    // cannot disturb the order of the rest.
    images_.erase(images_.begin() + index);
    UpdateDataOffsets();
    Changed();
}

int TIconCursorList::Remove(const TIconCursorImage& image)
{
    // An image that is not in the list gives -1, which Delete rejects with an exception.
    const int index = IndexOf(image);
    Delete(index);
    return index;
}

void TIconCursorList::Clear()
{
    images_.clear();
    sortKey_ = IconSortKey::None;
    Changed();
}

void TIconCursorList::Sort(IconSortKey key, bool descending)
{
    sortKey_ = key;
    descending_ = descending;
    // Both directions need a strict comparison: equal images must yield false each way, or the
    // sort has no valid ordering. Images of equal rank end up in no fixed order.
    std::ranges::sort(images_, [&](const auto& left, const auto& right) {
        const auto order = RankOf(*left, key) <=> RankOf(*right, key);
        return descending ? std::is_gt(order) : std::is_lt(order);
    });
    Changed();
}

void TIconCursorList::Assign(const TIconCursorList& source)
{
    // Clearing first would destroy the source if it were this list.
    if (&source == this)
        return;
    Clear();
    // Each image starts as a placeholder and then takes over the source's content. Clear and each
    // Add report a change, so listeners see the list half filled; three images cause at least five
    // reports.
    for (const auto& image : source.images_)
        Add(TIconDepth::icd4Bit, 32, 32).Assign(*image);
    // Add resets the sort key, so the key is copied only after the loop.
    isCursorFile_ = source.isCursorFile_;
    sortKey_ = source.sortKey_;
    descending_ = source.descending_;
    Changed();
}

void TIconCursorList::LoadFromFile(const std::filesystem::path& name)
{
    FileStream file(name, FileStream::Mode::Read);
    LoadFromStream(file);
}

void TIconCursorList::LoadFromStream(Stream& stream)
{
    // The old images are gone before the stream is read, so a failed load does not bring them
    // back.
    Clear();
    stream.SetPosition(0);
    MemoryStream file(stream.ReadToEnd());
    ParseStream(file);
    Changed();
}

void TIconCursorList::SaveToFile(const std::filesystem::path& name)
{
    // The file is built completely before ReplaceFile is called, so an image that cannot be
    // written leaves the existing file as it was.
    MemoryStream file;
    SaveToStream(file);
    ReplaceFile(name, file.Data());
}

void TIconCursorList::SaveToStream(Stream& stream)
{
    if (images_.empty())
        throw EIconException("In order to save an icon file, there must at least be one icon in the list.");
    MemoryStream file;
    WriteRecord(file, HeaderFor(Count()));
    // All directory entries come before any image data. With two images, the format's 6-byte
    // header and 16-byte entries put the first data at byte 38.
    for (const auto& image : images_)
        image->WriteDirEntry(file);
    for (const auto& image : images_)
        image->WriteImageData(file);
    stream.Write(file.Data());
}

void TIconCursorList::ParseStream(MemoryStream& file)
{
    const IconFileHeader header = ReadHeader(file);
    isCursorFile_ = header.Type == IconFileHeader::Cursors;
    std::string errors;
    for (int i = 0; i < header.Count; ++i) {
        try {
            // One bad image does not stop the others. Its message is collected, and the exception
            // after the loop leaves the images that did load in the list.
            Append(TIconCursorImage::CreateFromStream(*this, file));
        } catch (const std::exception& error) {
            errors += fmt::format("{}\r\n", error.what());
        }
    }
    if (!errors.empty())
        throw EIconException("Some icons could not be loaded due to the following errors: \r\n" + errors);
}

TIconCursorImage& TIconCursorList::Append(std::unique_ptr<TIconCursorImage> image)
{
    TIconCursorImage& added = *images_.emplace_back(std::move(image));
    // The offset is reckoned within the owner's list, so the image must be in it first.
    added.entry_.DataOffset = added.GetDataOffset();
    return added;
}

void TIconCursorList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EIconException(fmt::format("Icon list index out of bounds: ({})", index));
}

void TIconCursorList::UpdateDataOffsets() const
{
    for (const auto& image : images_)
        image->entry_.DataOffset = image->GetDataOffset();
}

IconFileHeader TIconCursorList::HeaderFor(int count) const
{
    return {.Type = isCursorFile_ ? IconFileHeader::Cursors : IconFileHeader::Icons,
            .Count = CheckedCast<std::uint16_t>(count)};
}

void TIconCursorList::Changed()
{
    if (OnChange)
        OnChange(*this);
}

} // namespace imaging
