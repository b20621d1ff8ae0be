/*
 * Loads an XPM picture by treating its C source as a list of quoted strings, without parsing the C
 * around them. LoadImages takes the whole input, QuotedLines cuts out the strings, and their order
 * gives them their meaning: one header, then the colour lines, then one line for each pixel row.
 * The strings, the colour keys and the pixel keys are all views into the text that LoadImages
 * holds, so that text must outlive the colour table and the pixel pass.
 */
#include "ImageLib/codecs/xpm/ImagingXpm.h"

#include "ImageLib/codecs/ShortInput.h"
#include "ImageLib/codecs/xpm/XpmColors.h"
#include "ImageLib/core/ByteReader.h"
#include "platform/base/Text.h"

#include <optional>
#include <unordered_map>

namespace imaging {
namespace {

constexpr std::string_view Signature = "/* XPM */";
constexpr std::string_view Blanks = " \t\r\n";

/// A colour line gives a value for each of some kinds of display, or a symbol for programs to look up.
constexpr std::string_view SymbolContext = "s";
constexpr std::string_view Contexts[] = {"c", "g", "g4", "m", SymbolContext};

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

bool EndsInsideComment(std::string_view text)
{
    const std::size_t opening = text.rfind("/*");
    return opening != std::string_view::npos && text.find("*/", opening) == std::string_view::npos;
}

/// Of each line with quotes, what stands between the first and the last.
std::vector<std::string_view> QuotedLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (const std::string_view piece : platform::Split(text, '\n')) {
        for (std::string_view line : platform::Split(piece, '\r')) {
            const std::size_t quote = line.find('"');
            if (quote != std::string_view::npos && !EndsInsideComment(line.substr(0, quote))) {
                line.remove_prefix(quote + 1);
                // With no second quote rfind gives npos, and all that follows the first one is
                // kept.
                lines.push_back(line.substr(0, line.rfind('"')));
            }
        }
    }
    return lines;
}

/// Takes the token off the text.
std::string_view ReadXpmToken(std::string_view& text)
{
    // On blank text find_first_not_of gives npos, which the minimum turns into the full size. The
    // token is then empty, which callers take as the end.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    const std::string_view token = text.substr(0, text.find_first_of(Blanks));
    text.remove_prefix(token.size());
    return token;
}

std::optional<XpmHeader> ReadXpmHeader(std::string_view line)
{
    XpmHeader header{};
    for (int* field : {&header.Width, &header.Height, &header.ColorCount, &header.KeyLength}) {
        *field = platform::ParseDigits<int>(ReadXpmToken(line)).value_or(0);
        // A missing or unreadable number has become 0, so this one test refuses it together with
        // real zeros. Anything after the fourth number is ignored.
        if (*field < 1)
            return std::nullopt;
    }
    return header;
}

bool IsContext(std::string_view token)
{
    return std::ranges::find(Contexts, token) != std::end(Contexts);
}

/// The value of the first context that names a colour. The words of a name are run together.
std::string FirstColorOf(std::string_view contexts)
{
    // Traced on "s mask c light blue": "s" marks a symbol, so "mask" is dropped when "c" follows,
    // and "light" and "blue" join to "lightblue". A symbol with nothing after it is returned
    // itself.
    std::string_view token = ReadXpmToken(contexts);
    while (true) {
        const bool isSymbol = token == SymbolContext;
        // Taken without asking IsContext, so a symbol that is itself called "c" or "m" still
        // counts as a value.
        std::string value(ReadXpmToken(contexts));
        for (token = ReadXpmToken(contexts); !token.empty() && !IsContext(token);
             token = ReadXpmToken(contexts)) {
            if (!value.starts_with('#'))
                value += token;
        }
        if (!isSymbol || token.empty())
            return value;
    }
}

ColorTable ReadXpmColors(Lines lines, std::size_t keyLength)
{
    ColorTable colors;
    for (const std::string_view line : lines) {
        // Cut by length and not by token, because a key may consist of blanks. On a line shorter
        // than the key substr clamps, and key.size() keeps the next substr in range.
        const std::string_view key = line.substr(0, keyLength);
        // When a key occurs twice, emplace keeps the first colour.
        colors.emplace(key, TColorHolder{xpm::ParseColor(FirstColorOf(line.substr(key.size())))});
    }
    return colors;
}

void ReadXpmPixels(Lines lines, const ColorTable& colors, std::size_t keyLength, TImageData& image)
{
    for (int y = 0; y < image.Height; ++y) {
        std::string_view keys = lines[y];
        // A row that is too short ends early. Its remaining pixels, like those with an unknown
        // key, stay as NewImage left them.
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
    // The later first and subspan calls, and lines[y] in ReadXpmPixels, rely on this check.
    if (body.size() < CheckedSum<std::size_t>(header->ColorCount, header->Height))
        RaiseImagingError("The XPM image has fewer lines than its header says.");
    // For 16 by 16 pixels with keys of two characters the product is 512, to be held against the
    // length of the text.
    ExpectSomePixels(std::ssize(text),
                     CheckedProduct<std::int64_t>(header->Width, header->Height, header->KeyLength));

    TImageData& image = images.emplace_back();
    NewImage(header->Width, header->Height, TImageFormat::A8R8G8B8, image);
    const ColorTable colors = ReadXpmColors(body.first(header->ColorCount), header->KeyLength);
    ReadXpmPixels(body.subspan(header->ColorCount), colors, header->KeyLength, image);
    return true;
}

} // namespace imaging
