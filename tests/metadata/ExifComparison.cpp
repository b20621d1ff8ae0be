/*
 * Compares a source JPEG with its output in two ways: tag by tag through exiftool's JSON, and in
 * the raw bytes of the Exif segments. FaultsOfCarriedExif runs exiftool once for the values and
 * once for the warnings, then walks the photos and appends a line for each difference. ReadJson
 * keeps values as the JSON writes them, and BytesOf decodes them where bytes matter. The segment
 * is read directly for repeated values and stale pointers, which a comparison of tags does not
 * show.
 */
#include "tests/metadata/ExifComparison.h"

#include "platform/base/Text.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace metadata {
namespace {

namespace fs = std::filesystem;
using namespace support;
using namespace std::string_literals;

/// A value this long is not repeated by chance.
constexpr std::size_t LongValue = 64;
// A segment's length field has 16 bits and counts its own two bytes: 65535 - 2.
constexpr std::size_t MaxSegmentData = 65533;

/// Tags whose values the program may change: the pixel dimensions, which follow the resized image,
/// the compression of the thumbnail that it writes as a JPEG, and those that are judged on their own. Offsets
/// are no values: exiftool shows the bytes that they name instead.
const std::set<std::string, std::less<>> Exempt{
    "SourceFile",           "ExifTool:Validate",      "ExifTool:Warning",
    "IFD0:Software",        "ExifIFD:ExifImageWidth", "ExifIFD:ExifImageHeight",
    "IFD0:ImageWidth",      "IFD0:ImageHeight",       "IFD1:ThumbnailOffset",
    "IFD1:ThumbnailLength", "IFD1:ThumbnailImage",
};

/// Each tag as exiftool's JSON writes it, in order; a tag may come more than once.
using Tags = std::multimap<std::string, std::string, std::less<>>;

// Reads by line, not as general JSON: it relies on exiftool putting each tag on a line of its own,
// indented by two spaces. The line "IFD0:Make": "X", gives the key IFD0:Make and the value "X"
// with its quotes. Lines of another form are skipped.
std::map<std::string, Tags> ReadJson(std::string_view json)
{
    std::map<std::string, Tags> files;
    Tags* current = nullptr;
    for (std::string_view line : platform::Split(json, '\n')) {
        if (!line.starts_with("  \""))
            continue;
        line.remove_prefix(3);
        const std::size_t keyEnd = line.find("\": ");
        if (keyEnd == std::string_view::npos)
            continue;
        const std::string key(line.substr(0, keyEnd));
        std::string_view value = line.substr(keyEnd + 3);
        if (value.ends_with(','))
            value.remove_suffix(1);
        // Tags that follow belong to this file until the next SourceFile. The pointer stays valid
        // as files are added, since a std::map does not move its elements.
        if (key == "SourceFile")
            current = &files[std::string(value.substr(1, value.size() - 2))];
        else if (current)
            current->emplace(key, value);
    }
    return files;
}

int Base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

/// The bytes of a value in the JSON: a binary one, or text; none for a number or a list.
std::string BytesOf(std::string_view value)
{
    std::string bytes;
    if (value.starts_with("\"base64:")) {
        std::uint32_t bits = 0;
        int count = 0;
        for (const char c : value.substr(8)) {
            const int digit = Base64Digit(c);
            if (digit < 0)
                continue;
            // Just the lowest count bits are still to be written; older ones shift out at the top.
            // TWE= has the digits 19, 22 and 4: after two, 12 bits hold 1238, and 1238 >> 4 is 77,
            // M; after the third the byte is 97, a, and the two bits left over are dropped.
            bits = bits << 6 | static_cast<std::uint32_t>(digit);
            count += 6;
            if (count >= 8) {
                count -= 8;
                bytes += static_cast<char>(bits >> count);
            }
        }
        return bytes;
    }
    if (!value.starts_with('"'))
        return bytes;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] != '\\') {
            bytes += value[i];
            continue;
        }
        const char escaped = value[++i];
        // The four hex digits name a code that is written as UTF-8: 00e4 gives the two bytes C3
        // A4.
        if (escaped == 'u' && i + 4 < value.size()) {
            const auto code = std::stoul(std::string(value.substr(i + 1, 4)), nullptr, 16);
            i += 4;
            if (code < 0x80) {
                bytes += static_cast<char>(code);
            } else if (code < 0x800) {
                bytes += static_cast<char>(0xC0 | code >> 6);
                bytes += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                bytes += static_cast<char>(0xE0 | code >> 12);
                bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                bytes += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else {
            bytes += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
        }
    }
    return bytes;
}

// Matches do not overlap: aa is found twice in aaaa. The needle must not be empty, or the search
// would never move on; the caller passes 64 bytes or more.
std::size_t CountIn(std::string_view haystack, std::string_view needle)
{
    std::size_t count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
         at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

std::string Shown(std::string_view value)
{
    constexpr std::size_t Shortened = 60;
    return value.size() <= Shortened ? std::string(value) : fmt::format("{}...", value.substr(0, Shortened));
}

/// How two values of the same tag differ.
std::string Difference(std::string_view key, std::string_view before, std::string_view after)
{
    const std::string old = BytesOf(before);
    const std::string now = BytesOf(after);
    if (before.starts_with("\"base64:") && after.starts_with("\"base64:")) {
        // The search stops at the end of the shorter value, so at is the length of the common
        // start. If the last 20 of 100 bytes, none zero before, became zeros, the report says from
        // byte 80 on zeros; when the new value is merely cut, rest is empty and zeros are not
        // mentioned.
        const auto [first, _] = std::ranges::mismatch(old, now);
        const auto at = static_cast<std::size_t>(first - old.begin());
        const std::string_view rest = std::string_view(now).substr(std::min(at, now.size()));
        return fmt::format("changed {}: {} bytes, now {}, from byte {} on{}", key, old.size(), now.size(), at,
                           !rest.empty() && rest.find_first_not_of('\0') == std::string_view::npos ? " zeros"
                                                                                                   : "");
    }
    return fmt::format("changed {}: {} is now {}", key, Shown(before), Shown(after));
}

std::optional<std::string> Value(const Tags& tags, std::string_view key)
{
    const auto found = tags.find(key);
    return found == tags.end() ? std::nullopt : std::optional(found->second);
}

/// The warnings of each file that exiftool's validation gives, but for values at odd offsets, which
/// a writer that packs its values may leave.
std::map<std::string, std::multiset<std::string>> WarningsOf(const std::vector<std::string>& files)
{
    // Without -q, unlike the run for the values: the ======== lines are needed to tell the files
    // apart.
    std::vector<std::string> arguments{"exiftool", "-validate", "-a", "-s3", "-Warning", "--Validate"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const std::string found = TryTool(arguments).Output;
    std::map<std::string, std::multiset<std::string>> warnings;
    // With a single file exiftool prints no such line, so the name is set beforehand.
    std::string current = files.size() == 1 ? files.front() : "";
    for (const std::string_view line : platform::Split(found, '\n')) {
        if (line.starts_with("======== "))
            current = line.substr(9);
        // The count of files read, at the end, is indented.
        else if (!line.empty() && !line.starts_with(' ') && line.find("Odd offset") == std::string_view::npos)
            warnings[current].emplace(line);
    }
    return warnings;
}

/// The whole-number entries of IFD0 and of the Exif directory, read here rather than by the library.
struct Directories {
    std::map<std::uint16_t, std::uint32_t> IFD0;
    std::map<std::uint16_t, std::uint32_t> Exif;
};

// Takes the segment with its six-byte Exif header; too short a one gives empty maps. Entries of
// other types or of more than one element are left out, and of a repeated tag the last counts.
Directories DirectoriesOf(std::string_view segment)
{
    Directories directories;
    constexpr std::size_t TiffStart = 6;
    if (segment.size() < TiffStart + 8)
        return directories;
    const std::string_view tiff = segment.substr(TiffStart);
    const bool big = tiff.starts_with("MM");
    const auto number = [&](std::size_t at, std::size_t size) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size && at + i < tiff.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(tiff[at + (big ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    };
    const auto read = [&](std::uint32_t at, std::map<std::uint16_t, std::uint32_t>& entries) {
        constexpr std::uint16_t Short = 3;
        constexpr std::uint16_t Long = 4;
        // A directory is a count of two bytes and entries of 12 bytes: ID, type, element count,
        // value or offset. For one at 8 the second entry starts at 22. A count that promises more
        // than the block holds is cut to the entries that fit.
        const std::uint32_t count = at + 2 <= tiff.size() ? number(at, 2) : 0;
        for (std::uint32_t i = 0; i < count && at + 2 + 12 * (i + 1) <= tiff.size(); ++i) {
            const std::uint32_t entry = at + 2 + 12 * i;
            const std::uint32_t type = number(entry + 2, 2);
            // A Short fills just the first two bytes of its field of four. Read as four in
            // big-endian order, a 7 would become 458752.
            if (number(entry + 4, 4) == 1 && (type == Short || type == Long))
                entries[static_cast<std::uint16_t>(number(entry, 2))] =
                    number(entry + 8, type == Short ? 2 : 4);
        }
    };
    read(number(4, 4), directories.IFD0);
    constexpr std::uint16_t ExifPointer = 34665;
    if (directories.IFD0.contains(ExifPointer))
        read(directories.IFD0.at(ExifPointer), directories.Exif);
    return directories;
}

/// Pointers to the Exif, GPS and interoperability directories that stand outside their usual
/// directory, and no longer name the directory that the usual one names, though they did in the
/// source.
std::vector<std::string> StalePointers(std::string_view source, std::string_view output)
{
    constexpr std::uint16_t ExifPointer = 34665;
    constexpr std::uint16_t GPSPointer = 34853;
    constexpr std::uint16_t InteropPointer = 40965;
    const Directories before = DirectoriesOf(source);
    const Directories after = DirectoriesOf(output);
    // The usual home of the interoperability pointer is the Exif directory, that of the other two
    // IFD0.
    const auto usual = [](const Directories& directories, std::uint16_t pointer) {
        const auto& holder = pointer == InteropPointer ? directories.Exif : directories.IFD0;
        return holder.contains(pointer) ? std::optional(holder.at(pointer)) : std::nullopt;
    };
    std::vector<std::string> stale;
    for (const std::uint16_t pointer : {ExifPointer, GPSPointer, InteropPointer}) {
        const bool inIFD0 = pointer == InteropPointer;
        const auto& oldHolder = inIFD0 ? before.IFD0 : before.Exif;
        const auto& newHolder = inIFD0 ? after.IFD0 : after.Exif;
        // Passes over a stray that is absent, did not match in the source or still matches in the
        // output. If both source directories put GPS at 500, and the output's IFD0 says 620 while
        // its Exif directory still says 500, that is reported.
        if (!oldHolder.contains(pointer) || oldHolder.at(pointer) != usual(before, pointer) ||
            !newHolder.contains(pointer) || newHolder.at(pointer) == usual(after, pointer))
            continue;
        stale.push_back(fmt::format("the {} directory's pointer {} names offset {}, not {}",
                                    inIFD0 ? "IFD0" : "Exif", pointer, newHolder.at(pointer),
                                    usual(after, pointer).value_or(0)));
    }
    return stale;
}

/// Whether a thumbnail carried is the source's own up to its end marker: a camera may declare a few
/// bytes more.
bool IsTheSame(std::string_view carried, std::string_view source)
{
    return carried.ends_with("\xFF\xD9") && source.starts_with(carried);
}

} // namespace

std::string ExifSegmentOf(const std::string& jpeg)
{
    // Starts behind the two bytes of the start marker and stops at FF DA, after which picture data
    // comes rather than a row of segments.
    for (std::size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == '\xFF' && jpeg[at + 1] != '\xDA';) {
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of data and
        // the next segment 18 bytes on.
        const std::size_t length = std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]);
        std::string data = jpeg.substr(at + 4, length - 2);
        // XMP uses the same marker, hence the look at the header. The s suffix keeps its two null
        // bytes in the comparison; a plain literal would end before them.
        if (jpeg[at + 1] == '\xE1' && data.starts_with("Exif\0\0"s))
            return data;
        at += 2 + length;
    }
    return "";
}

std::vector<std::string> FaultsOfCarriedExif(const std::vector<CarriedPhoto>& photos,
                                             std::string_view program)
{
    std::vector<std::string> files;
    for (const auto& [source, output] : photos)
        for (const fs::path& file : {source, output})
            if (fs::exists(file) && std::ranges::find(files, file.string()) == files.end())
                files.push_back(file.string());
    // -G1 gives the group names that Exempt is written with, -b the binary values as base64, -u
    // the unknown tags and -n plain numbers in place of descriptions.
    std::vector<std::string> arguments{"exiftool", "-q", "-j", "-b",        "-a",
                                       "-G1",      "-u", "-n", "-EXIF:all", "-MakerNotes:all"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const std::map<std::string, Tags> read = ReadJson(TryTool(arguments).Output);
    const auto warnings = WarningsOf(files);

    std::vector<std::string> faults(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        std::string& fault = faults[i];
        const auto add = [&](const std::string& line) { fault += line + "\n"; };
        const std::string source = photos[i].Source.string();
        const std::string output = photos[i].Output.string();
        if (!read.contains(output)) {
            add("not saved");
            continue;
        }
        // Unlike a missing output, a source that exiftool did not read makes at() throw.
        const Tags& before = read.at(source);
        const Tags& after = read.at(output);
        const auto thumbnail = Value(before, "IFD1:ThumbnailImage");
        const auto carried = Value(after, "IFD1:ThumbnailImage");
        const auto exempt = [&](std::string_view key) { return Exempt.contains(key); };

        // upper_bound jumps over repeats, so a tag that comes three times is judged once, with all
        // its values in their order.
        for (auto at = before.begin(); at != before.end(); at = before.upper_bound(at->first)) {
            const std::string& key = at->first;
            if (exempt(key))
                continue;
            const auto [oldFirst, oldLast] = before.equal_range(key);
            const auto [newFirst, newLast] = after.equal_range(key);
            if (newFirst == newLast)
                add("lost " + key);
            else if (!std::equal(oldFirst, oldLast, newFirst, newLast))
                add(Difference(key, oldFirst->second, newFirst->second));
        }
        for (auto at = after.begin(); at != after.end(); at = after.upper_bound(at->first))
            if (!exempt(at->first) && !before.contains(at->first))
                add(fmt::format("added {}: {}", at->first, Shown(at->second)));

        const auto software = Value(after, "IFD0:Software");
        const auto ownSoftware = Value(before, "IFD0:Software");
        // Both sides are still JSON text, hence the quotes around program. Two missing values are
        // equal, so a source without Software may stay without.
        if (software != ownSoftware && software != fmt::format("\"{}\"", program))
            add("the Software is " + software.value_or("missing"));

        if (carried && !thumbnail)
            add("a thumbnail that the source lacked");
        else if (thumbnail && !(carried && IsTheSame(BytesOf(*carried), BytesOf(*thumbnail))))
            add("the thumbnail is not the source's");

        // Written once: the bytes of a long value no more often in the segment than in the source's.
        const std::string sourceSegment = ExifSegmentOf(ReadText(photos[i].Source));
        const std::string outputSegment = ExifSegmentOf(ReadText(photos[i].Output));
        if (outputSegment.size() > MaxSegmentData)
            add(fmt::format("an Exif segment of {} bytes", outputSegment.size()));
        for (const std::string& pointer : StalePointers(sourceSegment, outputSegment))
            add(pointer);
        std::set<std::string> counted;
        for (const auto& [key, value] : before) {
            const std::string bytes = BytesOf(value);
            if (bytes.size() < LongValue || !counted.insert(bytes).second)
                continue;
            const std::size_t times = CountIn(outputSegment, bytes);
            // One copy is allowed even if the source's segment has none, as when exiftool shows a
            // value in another form than it is stored. Two in the source allow two in the output,
            // and three are a fault.
            if (times > std::max<std::size_t>(1, CountIn(sourceSegment, bytes)))
                add(fmt::format("{} written {} times", key, times));
        }

        const auto& oldWarnings =
            warnings.contains(source) ? warnings.at(source) : std::multiset<std::string>();
        // Texts are compared by presence, not by count: a warning that the source gives once may
        // come twice.
        if (warnings.contains(output))
            for (const std::string& warning : warnings.at(output))
                if (!oldWarnings.contains(warning))
                    add("exiftool warns: " + warning);
    }

    return faults;
}

} // namespace metadata
