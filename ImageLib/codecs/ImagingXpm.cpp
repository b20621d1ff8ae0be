/*
 * Reads XPM pictures, which are C source text, by looking at nothing but the quoted part of each
 * line. The first such string is the header, the next ones define the colours, and the rest are
 * rows of keys that are looked up in the colour table. The strings and the keys of the table are
 * views into the text that LoadImages has read, so that buffer must outlive them all.
 */
#include "ImageLib/codecs/ImagingXpm.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/core/ByteReader.h"
#include "platform/base/Text.h"

#include <charconv>
#include <optional>
#include <unordered_map>

namespace imaging {
namespace {

constexpr std::string_view Signature = "/* XPM */";
constexpr std::string_view Blanks = " \t\r\n";
constexpr TColor32 Transparent = 0;

constexpr std::pair<std::string_view, TColor32> NamedColors[] = {
    {"black", 0xFF000000},  {"blue", 0xFF0000FF},      {"green", 0xFF008000},    {"cyan", 0xFF00FFFF},
    {"red", 0xFFFF0000},    {"magenta", 0xFFFF00FF},   {"yellow", 0xFFFFFF00},   {"white", 0xFFFFFFFF},
    {"gray", 0xFFC0C0C0},   {"dkblue", 0xFF000080},    {"dkgreen", 0xFF008000},  {"dkcyan", 0xFF008080},
    {"dkred", 0xFF800000},  {"dkmagenta", 0xFF800080}, {"dkyellow", 0xFF808000}, {"maroon", 0xFF800000},
    {"olive", 0xFF808000},  {"navy", 0xFF000080},      {"purple", 0xFF800080},   {"teal", 0xFF008080},
    {"silver", 0xFFC0C0C0}, {"lime", 0xFF00FF00},      {"fuchsia", 0xFFFF00FF},  {"aqua", 0xFF00FFFF},
};

struct XpmHeader {
    int Width;
    int Height;
    int ColorCount;
    int KeyLength;
};

struct TColorHolder {
    TColor32 Color;
};

using ColorTable = std::unordered_map<std::string_view, TColorHolder>;
using Lines = std::span<const std::string_view>;

/// Of each line with quotes, what stands between the first and the last.
std::vector<std::string_view> QuotedLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    // Splitting at both characters copes with every common line ending. The empty pieces between
    // CR and LF hold no quote and drop out.
    for (const std::string_view piece : platform::Split(text, '\n')) {
        for (std::string_view line : platform::Split(piece, '\r')) {
            if (const std::size_t quote = line.find('"'); quote != std::string_view::npos) {
                line.remove_prefix(quote + 1);
                // Without a closing quote the rest of the line is taken, as substr accepts npos
                // for a length.
                lines.push_back(line.substr(0, line.rfind('"')));
            }
        }
    }
    return lines;
}

/// Takes the token off the text.
std::string_view ReadXpmToken(std::string_view& text)
{
    // Text of nothing but blanks is used up whole and gives an empty token.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    const std::string_view token = text.substr(0, text.find_first_of(Blanks));
    text.remove_prefix(token.size());
    return token;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& number, int base)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // The number must fill the text, so "12x" and an empty token are both refused.
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<XpmHeader> ReadXpmHeader(std::string_view line)
{
    XpmHeader header{};
    for (int* field : {&header.Width, &header.Height, &header.ColorCount, &header.KeyLength}) {
        // Each field must be at least 1. A key length of 0 would keep the loop over a row's keys
        // from advancing through the line. Further tokens on the line are ignored.
        if (!ParseNumber(ReadXpmToken(line), *field, 10) || *field < 1)
            return std::nullopt;
    }
    return header;
}

/// "None", "transparent" and the names that are not known give transparent black.
TColor32 GetNamedColor(std::string_view name)
{
    for (const auto& [known, color] : NamedColors) {
        if (platform::EqualsIgnoringCase(name, known))
            return color;
    }
    return Transparent;
}

TColor32 HexColor(std::string_view digits)
{
    // Accepts 1 to 8 digits. The short form F80 is spread to 0x0F0800, and times 0x11 that gives
    // 0xFF8800.
    TColor32 color = 0;
    if (digits.size() > 2 * sizeof color || !ParseNumber(digits, color, 16))
        RaiseImagingError("An XPM colour is not a hexadecimal number of 32 bits.");
    // In the short form each digit stands for a whole channel.
    if (digits.size() == 3)
        color = ((color & 0xF00) << 8 | (color & 0x0F0) << 4 | (color & 0x00F)) * 0x11;
    // Sets the alpha bits whatever the digits say, so a hexadecimal colour comes out opaque.
    return color | ToColor32(OpaqueBlack);
}

ColorTable ReadXpmColors(Lines lines, std::size_t keyLength)
{
    ColorTable colors;
    for (std::string_view line : lines) {
        // The key is cut off by length and not as a token, because a blank is a valid key
        // character.
        const std::string_view key = line.substr(0, keyLength);
        line.remove_prefix(key.size());
        ReadXpmToken(line); // The kind of display that the colour is for.
        const std::string_view color = ReadXpmToken(line);
        // Takes the first pair of kind and colour on the line. When a key is defined twice,
        // emplace keeps the earlier colour.
        colors.emplace(
            key, TColorHolder{color.starts_with('#') ? HexColor(color.substr(1)) : GetNamedColor(color)});
    }
    return colors;
}

void ReadXpmPixels(Lines lines, const ColorTable& colors, std::size_t keyLength, TImageData& image)
{
    for (int y = 0; y < image.Height; ++y) {
        // Relies on LoadImages having checked that there is a line for each row.
        std::string_view keys = lines[y];
        // With keys of 2 characters, "aabb" gives the pixels aa and bb. A line that is too short
        // leaves the rest of its row untouched, as does an unknown key for its pixel.
        for (int x = 0; x < image.Width && keys.size() >= keyLength; ++x, keys.remove_prefix(keyLength)) {
            if (const auto entry = colors.find(keys.substr(0, keyLength)); entry != colors.end())
                platform::Store(image.Pixel(x, y), entry->second.Color);
        }
    }
}

} // namespace

TXPMFileFormat::TXPMFileFormat()
    : TImageFileFormat({.Name = "X Window Pixmap", .Masks = "*.xpm", .CanLoad = true})
{
}

bool TXPMFileFormat::TestFormat(IOHandle handle) const
{
    // The signature has to be the very first bytes. Shorter input compares unequal.
    return platform::AsText(PeekInput(handle, Signature.size())) == Signature;
}

bool TXPMFileFormat::LoadImages(IOHandle handle, TDynImageDataArray& images, bool /*onlyFirst*/)
{
    ByteReader in(GetCurrentIO(), handle);
    const Bytes text = in.ReadBytes(in.Remaining());
    const std::vector<std::string_view> lines = QuotedLines(platform::AsText(text));
    const std::optional<XpmHeader> header = lines.empty() ? std::nullopt : ReadXpmHeader(lines.front());
    if (!header)
        return false;
    const Lines body = Lines(lines).subspan(1);
    // The sum is checked for overflow, since both counts come from the file. Passing this test
    // makes the splits of the body below valid.
    if (body.size() < CheckedSum<std::size_t>(header->ColorCount, header->Height))
        RaiseImagingError("The XPM image has fewer lines than its header says.");
    // The whole text is measured against the keys of all pixels, which are stored unpacked.
    ExpectSomePixels(std::ssize(text),
                     CheckedProduct<std::int64_t>(header->Width, header->Height, header->KeyLength));

    TImageData& image = images.emplace_back();
    NewImage(header->Width, header->Height, TImageFormat::A8R8G8B8, image);
    const ColorTable colors = ReadXpmColors(body.first(header->ColorCount), header->KeyLength);
    ReadXpmPixels(body.subspan(header->ColorCount), colors, header->KeyLength, image);
    return true;
}

} // namespace imaging
