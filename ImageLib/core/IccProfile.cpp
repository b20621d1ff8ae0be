#include "ImageLib/core/IccProfile.h"

#include <optional>

namespace imaging {
namespace {

using platform::AsText;
using platform::LoadBE;

// The header holds the profile's size at its start, the colour space of its data at byte 16, the
// file signature at byte 36 and the rendering intent at byte 64. The tag table follows it: a count,
// then a signature, an offset and a size for each tag.
constexpr std::size_t HeaderSize = 128;
constexpr std::size_t ColorSpaceOffset = 16;
constexpr std::size_t SignatureOffset = 36;
constexpr std::size_t RenderingIntentOffset = 64;
constexpr std::size_t FieldSize = 4;
constexpr std::size_t TagTableOffset = HeaderSize + FieldSize;
constexpr std::size_t TagEntrySize = 3 * FieldSize;

/// Perceptual, relative colorimetric, saturation and absolute colorimetric; no others exist.
constexpr std::uint32_t LastRenderingIntent = 3;

constexpr std::size_t LongestChunkName = 79;

std::uint32_t FieldAt(ByteView bytes, std::size_t offset)
{
    return LoadBE<std::uint32_t>(&bytes[offset]);
}

/// The data of the first tag with that signature, when it lies within the profile.
std::optional<ByteView> TagData(ByteView profile, std::string_view signature)
{
    if (profile.size() < HeaderSize + FieldSize)
        return std::nullopt;
    const std::uint64_t count = FieldAt(profile, HeaderSize);
    for (std::uint64_t entry = HeaderSize + FieldSize, end = entry + count * TagEntrySize;
         entry < end && entry + TagEntrySize <= profile.size(); entry += TagEntrySize) {
        if (AsText(profile.subspan(entry, FieldSize)) != signature)
            continue;
        const std::uint64_t offset = FieldAt(profile, entry + FieldSize);
        const std::uint64_t size = FieldAt(profile, entry + 2 * FieldSize);
        if (offset + size > profile.size())
            return std::nullopt;
        return profile.subspan(offset, size);
    }
    return std::nullopt;
}

/// Writers differ in whether they count a terminating zero, and in whether they write one.
std::string UpToZero(std::string text)
{
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

/// Version 2 keeps the description as ASCII with its length, the terminating zero included.
std::optional<std::string> AsciiDescription(ByteView tag)
{
    constexpr std::size_t TextOffset = 3 * FieldSize;
    if (tag.size() < TextOffset || AsText(tag.first(FieldSize)) != "desc")
        return std::nullopt;
    const std::uint64_t length = FieldAt(tag, 2 * FieldSize);
    if (TextOffset + length > tag.size())
        return std::nullopt;
    return UpToZero(std::string(AsText(tag.subspan(TextOffset, length))));
}

/// Version 4 keeps it in UTF-16 in one or more languages, of which English is taken, or else the
/// first. Characters beyond Latin-1 leave none.
std::optional<std::string> UnicodeDescription(ByteView tag)
{
    // Each record holds a language, a country, and the length and the offset of its text.
    constexpr std::size_t RecordsOffset = 4 * FieldSize;
    constexpr std::size_t RecordSize = 3 * FieldSize;
    if (tag.size() < RecordsOffset + RecordSize || AsText(tag.first(FieldSize)) != "mluc")
        return std::nullopt;
    const std::uint64_t count = FieldAt(tag, 2 * FieldSize);
    const std::uint64_t step = FieldAt(tag, 3 * FieldSize);
    if (count == 0 || step < RecordSize)
        return std::nullopt;
    std::uint64_t record = RecordsOffset;
    for (std::uint64_t at = RecordsOffset, end = RecordsOffset + count * step;
         at < end && at + RecordSize <= tag.size(); at += step) {
        if (AsText(tag.subspan(at, 2)) == "en") {
            record = at;
            break;
        }
    }
    const std::uint64_t length = FieldAt(tag, record + FieldSize);
    const std::uint64_t offset = FieldAt(tag, record + 2 * FieldSize);
    if (offset + length > tag.size() || length % 2 != 0)
        return std::nullopt;

    std::string text;
    for (std::size_t at = offset; at < offset + length; at += 2) {
        const auto unit = LoadBE<std::uint16_t>(&tag[at]);
        if (unit > 0xFF)
            return std::nullopt;
        text.push_back(static_cast<char>(unit));
    }
    return UpToZero(std::move(text));
}

/// Whether readers that apply profiles can take this one: they refuse a profile whose signature,
/// rendering intent or tag table is wrong, and drop it from the file or show other colours.
bool IsSound(ByteView profile)
{
    if (profile.size() < TagTableOffset || AsText(profile.subspan(SignatureOffset, FieldSize)) != "acsp" ||
        FieldAt(profile, RenderingIntentOffset) > LastRenderingIntent)
        return false;
    // In 64 bits, so that neither a count nor an offset and a size that wrap around pass.
    const std::uint64_t tableEnd =
        TagTableOffset + std::uint64_t{FieldAt(profile, HeaderSize)} * TagEntrySize;
    if (tableEnd > profile.size())
        return false;
    for (std::size_t entry = TagTableOffset; entry < tableEnd; entry += TagEntrySize) {
        const std::uint64_t offset = FieldAt(profile, entry + FieldSize);
        const std::uint64_t size = FieldAt(profile, entry + 2 * FieldSize);
        if (offset + size > profile.size())
            return false;
    }
    return true;
}

bool CanNameChunk(std::string_view name)
{
    const auto isPrintable = [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return (code >= ' ' && code <= '~') || code >= 0xA1;
    };
    return !name.empty() && name.size() <= LongestChunkName && std::ranges::all_of(name, isPrintable) &&
           !name.starts_with(' ') && !name.ends_with(' ') && name.find("  ") == std::string_view::npos;
}

} // namespace

Bytes CheckedIccProfile(ByteView bytes)
{
    if (bytes.size() < HeaderSize)
        return {};
    const std::uint32_t size = FieldAt(bytes, 0);
    if (size < HeaderSize || size > bytes.size())
        return {};
    const ByteView profile = bytes.first(size);
    if (!IsSound(profile))
        return {};
    return {profile.begin(), profile.end()};
}

ByteView FittingIccProfile(const TImageData& image)
{
    const TImageFormatInfo& info = image.Info();
    const bool isGray = info.HasGrayChannel || (info.ChannelCount == 1 && !info.IsIndexed);
    const ByteView profile = image.IccProfile;
    if (profile.size() < HeaderSize ||
        AsText(profile.subspan(ColorSpaceOffset, FieldSize)) != (isGray ? "GRAY" : "RGB "))
        return {};
    return profile;
}

std::string IccProfileDescription(ByteView profile)
{
    const std::optional<ByteView> tag = TagData(profile, "desc");
    if (!tag)
        return {};
    std::optional<std::string> text = AsciiDescription(*tag);
    if (!text)
        text = UnicodeDescription(*tag);
    return text && CanNameChunk(*text) ? *text : std::string();
}

} // namespace imaging
