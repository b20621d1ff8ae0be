/*
 * Turns the colour text of an XPM line into a 32-bit colour. ParseColor sends text with a leading
 * "#" to HexColor and the rest to GetNamedColor, which tries the table first and then works out
 * numbered grays and shades. The two paths treat bad input differently: an unknown name quietly
 * becomes transparent, while bad hexadecimal digits raise an error. Table entries carry no alpha,
 * so each colour that is found passes through MadeOpaque before it is returned.
 */
#include "ImageLib/codecs/xpm/XpmColors.h"

#include "ImageLib/core/ImagingError.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdint>

namespace imaging::xpm {
namespace {

// All four channels are zero, the same number as the table's "black". The two differ only once
// MadeOpaque has set the alpha of a colour that was found.
constexpr TColor32 Transparent = 0;

// The table of these is searched by halves, so a new entry must go in its sorted place, in lower
// case, without blanks and spelled "gray"; GetNamedColor brings names to lower case and that
// spelling before it looks them up.
struct NamedColor {
    std::string_view Name;
    TColor32 Rgb;
};

/// The names that X displays know, and a few more. Gray, green, maroon and purple are those of the
/// sixteen basic colours instead. A name that ends in 1 is the brightest of four shades, of
/// which the others are listed only where they do not follow from it.
// clang-format off
constexpr NamedColor NamedColors[] = {
    {"aliceblue", 0xF0F8FF},            {"antiquewhite", 0xFAEBD7},         {"antiquewhite1", 0xFFEFDB},
    {"aqua", 0x00FFFF},                 {"aquamarine", 0x7FFFD4},           {"aquamarine1", 0x7FFFD4},
    {"azure", 0xF0FFFF},                {"azure1", 0xF0FFFF},               {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},               {"bisque1", 0xFFE4C4},              {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},       {"blue", 0x0000FF},                 {"blue1", 0x0000FF},
    {"blueviolet", 0x8A2BE2},           {"brown", 0xA52A2A},                {"brown1", 0xFF4040},
    {"burlywood", 0xDEB887},            {"burlywood1", 0xFFD39B},           {"cadetblue", 0x5F9EA0},
    {"cadetblue1", 0x98F5FF},           {"chartreuse", 0x7FFF00},           {"chartreuse1", 0x7FFF00},
    {"chocolate", 0xD2691E},            {"chocolate1", 0xFF7F24},           {"coral", 0xFF7F50},
    {"coral1", 0xFF7256},               {"cornflowerblue", 0x6495ED},       {"cornsilk", 0xFFF8DC},
    {"cornsilk1", 0xFFF8DC},            {"crimson", 0xDC143C},              {"cyan", 0x00FFFF},
    {"cyan1", 0x00FFFF},                {"darkblue", 0x00008B},             {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},        {"darkgoldenrod1", 0xFFB90F},       {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},            {"darkkhaki", 0xBDB76B},            {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},       {"darkolivegreen1", 0xCAFF70},      {"darkorange", 0xFF8C00},
    {"darkorange1", 0xFF7F00},          {"darkorchid", 0x9932CC},           {"darkorchid1", 0xBF3EFF},
    {"darkred", 0x8B0000},              {"darksalmon", 0xE9967A},           {"darkseagreen", 0x8FBC8F},
    {"darkseagreen1", 0xC1FFC1},        {"darkslateblue", 0x483D8B},        {"darkslategray", 0x2F4F4F},
    {"darkslategray1", 0x97FFFF},       {"darkturquoise", 0x00CED1},        {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},             {"deeppink1", 0xFF1493},            {"deepskyblue", 0x00BFFF},
    {"deepskyblue1", 0x00BFFF},         {"dimgray", 0x696969},              {"dkblue", 0x000080},
    {"dkcyan", 0x008080},               {"dkgreen", 0x008000},              {"dkmagenta", 0x800080},
    {"dkred", 0x800000},                {"dkyellow", 0x808000},             {"dodgerblue", 0x1E90FF},
    {"dodgerblue1", 0x1E90FF},          {"firebrick", 0xB22222},            {"firebrick1", 0xFF3030},
    {"floralwhite", 0xFFFAF0},          {"forestgreen", 0x228B22},          {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},            {"ghostwhite", 0xF8F8FF},           {"gold", 0xFFD700},
    {"gold1", 0xFFD700},                {"goldenrod", 0xDAA520},            {"goldenrod1", 0xFFC125},
    {"gray", 0xC0C0C0},                 {"green", 0x008000},                {"green1", 0x00FF00},
    {"greenyellow", 0xADFF2F},          {"honeydew", 0xF0FFF0},             {"honeydew1", 0xF0FFF0},
    {"hotpink", 0xFF69B4},              {"hotpink1", 0xFF6EB4},             {"hotpink2", 0xEE6AA7},
    {"hotpink3", 0xCD6090},             {"hotpink4", 0x8B3A62},             {"indianred", 0xCD5C5C},
    {"indianred1", 0xFF6A6A},           {"indigo", 0x4B0082},               {"ivory", 0xFFFFF0},
    {"ivory1", 0xFFFFF0},               {"khaki", 0xF0E68C},                {"khaki1", 0xFFF68F},
    {"lavender", 0xE6E6FA},             {"lavenderblush", 0xFFF0F5},        {"lavenderblush1", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},            {"lemonchiffon", 0xFFFACD},         {"lemonchiffon1", 0xFFFACD},
    {"lightblue", 0xADD8E6},            {"lightblue1", 0xBFEFFF},           {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},            {"lightcyan1", 0xE0FFFF},           {"lightgoldenrod", 0xEEDD82},
    {"lightgoldenrod1", 0xFFEC8B},      {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},           {"lightpink", 0xFFB6C1},            {"lightpink1", 0xFFAEB9},
    {"lightsalmon", 0xFFA07A},          {"lightsalmon1", 0xFFA07A},         {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},         {"lightskyblue1", 0xB0E2FF},        {"lightslateblue", 0x8470FF},
    {"lightslategray", 0x778899},       {"lightsteelblue", 0xB0C4DE},       {"lightsteelblue1", 0xCAE1FF},
    {"lightyellow", 0xFFFFE0},          {"lightyellow1", 0xFFFFE0},         {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},            {"linen", 0xFAF0E6},                {"magenta", 0xFF00FF},
    {"magenta1", 0xFF00FF},             {"maroon", 0x800000},               {"maroon1", 0xFF34B3},
    {"mediumaquamarine", 0x66CDAA},     {"mediumblue", 0x0000CD},           {"mediumorchid", 0xBA55D3},
    {"mediumorchid1", 0xE066FF},        {"mediumpurple", 0x9370DB},         {"mediumpurple1", 0xAB82FF},
    {"mediumseagreen", 0x3CB371},       {"mediumslateblue", 0x7B68EE},      {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},      {"mediumvioletred", 0xC71585},      {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},            {"mistyrose", 0xFFE4E1},            {"mistyrose1", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},             {"navajowhite", 0xFFDEAD},          {"navajowhite1", 0xFFDEAD},
    {"navy", 0x000080},                 {"navyblue", 0x000080},             {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},                {"olivedrab", 0x6B8E23},            {"olivedrab1", 0xC0FF3E},
    {"orange", 0xFFA500},               {"orange1", 0xFFA500},              {"orangered", 0xFF4500},
    {"orangered1", 0xFF4500},           {"orchid", 0xDA70D6},               {"orchid1", 0xFF83FA},
    {"palegoldenrod", 0xEEE8AA},        {"palegreen", 0x98FB98},            {"palegreen1", 0x9AFF9A},
    {"paleturquoise", 0xAFEEEE},        {"paleturquoise1", 0xBBFFFF},       {"palevioletred", 0xDB7093},
    {"palevioletred1", 0xFF82AB},       {"papayawhip", 0xFFEFD5},           {"peachpuff", 0xFFDAB9},
    {"peachpuff1", 0xFFDAB9},           {"peru", 0xCD853F},                 {"pink", 0xFFC0CB},
    {"pink1", 0xFFB5C5},                {"plum", 0xDDA0DD},                 {"plum1", 0xFFBBFF},
    {"powderblue", 0xB0E0E6},           {"purple", 0x800080},               {"purple1", 0x9B30FF},
    {"red", 0xFF0000},                  {"red1", 0xFF0000},                 {"rosybrown", 0xBC8F8F},
    {"rosybrown1", 0xFFC1C1},           {"royalblue", 0x4169E1},            {"royalblue1", 0x4876FF},
    {"saddlebrown", 0x8B4513},          {"salmon", 0xFA8072},               {"salmon1", 0xFF8C69},
    {"sandybrown", 0xF4A460},           {"seagreen", 0x2E8B57},             {"seagreen1", 0x54FF9F},
    {"seashell", 0xFFF5EE},             {"seashell1", 0xFFF5EE},            {"sienna", 0xA0522D},
    {"sienna1", 0xFF8247},              {"silver", 0xC0C0C0},               {"skyblue", 0x87CEEB},
    {"skyblue1", 0x87CEFF},             {"slateblue", 0x6A5ACD},            {"slateblue1", 0x836FFF},
    {"slategray", 0x708090},            {"slategray1", 0xC6E2FF},           {"snow", 0xFFFAFA},
    {"snow1", 0xFFFAFA},                {"springgreen", 0x00FF7F},          {"springgreen1", 0x00FF7F},
    {"steelblue", 0x4682B4},            {"steelblue1", 0x63B8FF},           {"tan", 0xD2B48C},
    {"tan1", 0xFFA54F},                 {"teal", 0x008080},                 {"thistle", 0xD8BFD8},
    {"thistle1", 0xFFE1FF},             {"tomato", 0xFF6347},               {"tomato1", 0xFF6347},
    {"turquoise", 0x40E0D0},            {"turquoise1", 0x00F5FF},           {"violet", 0xEE82EE},
    {"violetred", 0xD02090},            {"violetred1", 0xFF3E96},           {"wheat", 0xF5DEB3},
    {"wheat1", 0xFFE7BA},               {"white", 0xFFFFFF},                {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},               {"yellow1", 0xFFFF00},              {"yellowgreen", 0x9ACD32},
};
// clang-format on
static_assert(std::ranges::is_sorted(NamedColors, {}, &NamedColor::Name));

constexpr int Percent = 100;
constexpr int PerMille = 1000;
// Brightness of shades 1 to 4 in thousandths of the first. For "red", whose first shade has 255 in
// its red channel, they give 255, 238, 205 and 139. A family for which this rounding gives another
// result needs its shades in the table: "hotpink2" would come out as EE66A8, but is listed as
// EE6AA7.
constexpr std::array ShadeBrightness{PerMille, 934, 804, 548};

// Sets the alpha bits and leaves the colour bits alone, since black adds none. Transparent must
// not go through here, or it would turn into solid black.
TColor32 MadeOpaque(TColor32 rgb)
{
    return rgb | ToColor32(OpaqueBlack);
}

// The answer is optional because zero cannot stand for "not found": it is the value of "black".
std::optional<TColor32> ListedColor(std::string_view name)
{
    // lower_bound gives the first entry that is not less than the name, which may be a different
    // one or the end. Hence both tests before it is used: "blue2" lands on "blueviolet" and is
    // refused.
    const auto* found = std::ranges::lower_bound(NamedColors, name, {}, &NamedColor::Name);
    return found != std::end(NamedColors) && found->Name == name ? std::optional(found->Rgb) : std::nullopt;
}

/// From "gray0" to "gray100", and from "red1" to "red4".
std::optional<TColor32> NumberedColor(const std::string& family, int number)
{
    // Grays are percentages and not shades, so they come before the shade rule. A number above 100
    // falls through and finds nothing, as the table has no "gray1".
    if (family == "gray" && number <= Percent) {
        // Adding half the divisor rounds to the nearest value: for "gray50", 50 * 255 + 50 is
        // 12800, and a hundredth of that is 128. Without it the result would be 127.
        const auto gray = static_cast<std::uint8_t>((number * UINT8_MAX + Percent / 2) / Percent);
        return ToColor32({gray, gray, gray, Opaque});
    }
    // The entry ending in 1 is the base of the shades, not the plain name, which can differ:
    // "brown" is A52A2A but "brown1" is FF4040. A family without such an entry, like "navy", has
    // no shades, so "navy2" is unknown.
    const std::optional<TColor32> brightest = ListedColor(family + '1');
    // The range test must precede the array access below, which uses number - 1 as its index.
    if (!brightest || number < 1 || number > std::ssize(ShadeBrightness))
        return std::nullopt;
    return ToColor32(ToColor32Rec(*brightest).Map([&](std::uint8_t value) {
        // The product is formed as an int, so 255 * 804 = 205020 does not overflow the byte. The
        // division then drops the fraction and leaves 205, or CD, for "red3".
        return static_cast<std::uint8_t>(value * ShadeBrightness[number - 1] / PerMille);
    }));
}

// "DarkSlateGrey" becomes "darkslategray" and is found in the table. "Grey50" becomes "gray50", is
// not listed, and splits into "gray" and 50 for NumberedColor.
TColor32 GetNamedColor(std::string_view text)
{
    std::string name = platform::ToLowerAscii(text);
    constexpr std::string_view OtherSpelling = "grey";
    // Replaced wherever it stands in the name, because it can come last, as in "lightgrey", or
    // before a number.
    if (const std::size_t at = name.find(OtherSpelling); at != std::string::npos)
        name.replace(at, OtherSpelling.size(), "gray");

    // Without a digit find_first_of gives npos, so the family is the whole name and nothing is
    // left to parse as a number.
    const std::string family = name.substr(0, name.find_first_of("0123456789"));
    const auto number = platform::ParseDigits<int>(name.substr(family.size()));
    // The full name goes first, so that listed shades such as "hotpink3" win over computed ones.
    std::optional<TColor32> color = ListedColor(name);
    if (!color && number)
        color = NumberedColor(family, *number);
    return color ? MadeOpaque(*color) : Transparent;
}

// Three digits are doubled, so "F80" is read as "FF8800". Other lengths are parsed as they stand.
// With eight digits the top two are accepted, but MadeOpaque sets the alpha bits over them.
TColor32 HexColor(std::string_view digits)
{
    constexpr int Hexadecimal = 16;
    constexpr std::size_t ShortForm = 3;
    // In the short form each digit stands for a whole channel.
    const std::string whole = digits.size() == ShortForm ? std::string{digits[0], digits[0], digits[1],
                                                                       digits[1], digits[2], digits[2]}
                                                         : std::string(digits);
    const auto color = platform::ParseDigits<TColor32>(whole, Hexadecimal);
    // The length is tested as well as the value, because leading zeros can make a long number fit:
    // twelve digits such as "000000000001" would otherwise pass as 1. Two digits to a byte make
    // eight the limit.
    if (!color || whole.size() > 2 * sizeof(TColor32))
        RaiseImagingError("An XPM colour is not a hexadecimal number of 32 bits.");
    return MadeOpaque(*color);
}

} // namespace

// The "#" is taken off here, so HexColor sees digits alone. Names must arrive with their words
// already joined, since the table has "lightblue" and not "light blue".
TColor32 ParseColor(std::string_view text)
{
    return text.starts_with('#') ? HexColor(text.substr(1)) : GetNamedColor(text);
}

} // namespace imaging::xpm
