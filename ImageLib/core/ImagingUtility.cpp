/*
 * Gathers the helpers for file names, byte order, checksums, memory fills, mipmap counts and
 * clipping. The clipping functions split regions into one horizontal and one vertical Segment, run
 * the same one-dimensional routine on both, and join the results again. Work on 16-bit and 32-bit
 * values goes through Load and Store on byte spans, and a rest shorter than one value is handled
 * apart. Nothing here keeps state between calls; CalcCrc32 carries its running value in the
 * caller's variable.
 */
#include "ImageLib/core/ImagingUtility.h"

#include "platform/base/Text.h"

#include <algorithm>

namespace imaging {
namespace {

using platform::Load;
using platform::Store;

// Compares one character of each per turn until either runs out. "a.png" fits "*.p?g" because the
// star, after trying to skip nothing, succeeds by skipping "a".
bool MatchesRest(std::string_view name, std::string_view mask)
{
    for (; !name.empty() && !mask.empty(); name.remove_prefix(1), mask.remove_prefix(1)) {
        if (mask.front() == '*') {
            // The star may take anything from no character to the whole rest, hence `<=`. The
            // recursive call decides all that follows, so no further turn of the outer loop is
            // needed.
            for (std::size_t skipped = 0; skipped <= name.size(); ++skipped)
                if (MatchesRest(name.substr(skipped), mask.substr(1)))
                    return true;
            return false;
        }
        if (mask.front() != '?' && mask.front() != name.front())
            return false;
    }
    return name.empty() && mask.find_first_not_of("*?") == std::string_view::npos;
}

template <class T>
void SwapEach(ByteSpan values)
{
    // Bytes at the end that make no whole value stay untouched: of 5 bytes taken as 16-bit values,
    // the fifth is left alone.
    for (std::size_t i = 0; i + sizeof(T) <= values.size(); i += sizeof(T))
        Store(&values[i], platform::ByteSwapped(Load<T>(&values[i])));
}

// Must equal the size of the 64-bit value that CalcCrc32 loads per step.
constexpr std::size_t CrcStride = 8;

/// Table n tells what a byte does to the CRC when n more bytes follow it, which lets a whole stride
/// be taken in one step.
constexpr auto InitCrcTable()
{
    constexpr std::uint32_t Polynomial = 0xEDB88320;
    std::array<std::array<std::uint32_t, 256>, CrcStride> tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        // `crc` is not reset between tables: each one goes on from the entry before it, which
        // amounts to feeding one more zero byte.
        std::uint32_t crc = byte;
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (crc & 1 ? Polynomial : 0);
            table[byte] = crc;
        }
    }
    return tables;
}

template <class T>
void FillWith(ByteSpan memory, T value)
{
    std::size_t i = 0;
    for (; i + sizeof value <= memory.size(); i += sizeof value)
        Store(&memory[i], value);
    // The rest takes the low bytes first, in line with a little-endian Store: 0x11223344 over 6
    // bytes gives 44 33 22 11 44 33.
    for (; i < memory.size(); ++i, value >>= 8)
        memory[i] = static_cast<std::uint8_t>(value);
}

/// One axis of a region, wide enough that no step of the clipping can overflow.
struct Segment {
    std::int64_t Start;
    std::int64_t Length;

    std::int64_t End() const { return Start + Length; }
    void DropFront(std::int64_t count)
    {
        Start += count;
        Length -= count;
    }
};

std::pair<Segment, Segment> AxesOf(Region region)
{
    return {{region.X, region.Width}, {region.Y, region.Height}};
}

Region RegionOf(Segment horizontal, Segment vertical)
{
    return {CheckedCast<int>(horizontal.Start), CheckedCast<int>(vertical.Start),
            CheckedCast<int>(horizontal.Length), CheckedCast<int>(vertical.Length)};
}

void ClipSegment(Segment& segment, int low, int high)
{
    // For a start of -5 and a length of 20 within 0 to 10, the front drops 5, leaving 15, and the
    // end is then cut to 10. A segment wholly before `low` ends up with a negative length.
    if (segment.Start < low)
        segment.DropFront(low - segment.Start);
    if (segment.End() > high)
        segment.Length = std::max<std::int64_t>(high - segment.Start, 0);
}

void ClipCopyDim(Segment& from, Segment& to, int sourceLimit, int low, int high)
{
    // The larger of the two overhangs moves both fronts, so source and target pixels stay paired.
    // With the source at -2, the target at 3 and `low` at 8, both move by 5, to 3 and 8.
    const auto outside = std::max<std::int64_t>({low - to.Start, -from.Start, 0});
    from.DropFront(outside);
    to.DropFront(outside);
    from.Length = to.Length = std::min({from.Length, sourceLimit - from.Start, high - to.Start});
}

/// Cuts `segment` off at the limit and takes the same share from `other`.
void ClipEndToScale(Segment& segment, int limit, Segment& other)
{
    if (segment.End() <= limit || segment.Length <= 0)
        return;
    // Zero or negative when the segment starts at or beyond the limit, which leaves nothing.
    // `other` is scaled before `segment.Length` changes, because the ratio needs the old length.
    const std::int64_t kept = limit - segment.Start;
    other.Length = std::llrint(static_cast<double>(kept) * static_cast<double>(other.Length) /
                               static_cast<double>(segment.Length));
    segment.Length = kept;
}

void ClipStretchDim(Segment& from, Segment& to, int sourceLimit, int low, int high)
{
    // Also keeps the scale from being a division by zero or zero itself.
    if (from.Length <= 0 || to.Length <= 0)
        return;
    // The cast to float rounds the scale to single precision, and the front cuts below are
    // computed from that rounded value.
    const double scale =
        static_cast<float>(static_cast<double>(to.Length) / static_cast<double>(from.Length));
    // With 10 source pixels stretched to 20, the scale is 2: a target that starts 4 too early
    // loses 4, and its source loses 2.
    if (const std::int64_t outside = low - to.Start; outside > 0) {
        to.DropFront(outside);
        from.DropFront(std::llrint(static_cast<double>(outside) / scale));
    }
    // Looks at the source start as the step above left it. This can only push the target further
    // in, so its lower bound still holds.
    if (const std::int64_t outside = -from.Start; outside > 0) {
        from.DropFront(outside);
        to.DropFront(std::llrint(static_cast<double>(outside) * scale));
    }
    ClipEndToScale(from, sourceLimit, to);
    ClipEndToScale(to, high, from);
}

template <class ClipAxis>
void ClipBothAxes(Region& from, Region& to, int sourceWidth, int sourceHeight, TRect clip, ClipAxis clipAxis)
{
    auto [fromX, fromY] = AxesOf(from);
    auto [toX, toY] = AxesOf(to);
    clipAxis(fromX, toX, sourceWidth, clip.Left, clip.Right);
    clipAxis(fromY, toY, sourceHeight, clip.Top, clip.Bottom);
    from = RegionOf(fromX, fromY);
    to = RegionOf(toX, toY);
}

} // namespace

std::string_view GetFileExt(std::string_view name)
{
    // Searching for the slash as well keeps a dot in a directory name from counting: "dir.d/file"
    // has no extension, and "a.tar.gz" gives "gz". The result is a view into `name` and lives no
    // longer than its characters.
    const std::size_t dot = name.find_last_of("./");
    if (dot == std::string_view::npos || name[dot] != '.')
        return {};
    return name.substr(dot + 1 < name.size() ? dot + 1 : dot);
}

bool MatchFileNameMask(std::string_view name, std::string_view mask, bool caseSensitive)
{
    if (mask.empty())
        return true;
    return caseSensitive ? MatchesRest(name, mask)
                         : MatchesRest(platform::ToUpperAscii(name), platform::ToUpperAscii(mask));
}

void SwapEndianWord(ByteSpan values)
{
    SwapEach<std::uint16_t>(values);
}

void SwapEndianLongWord(ByteSpan values)
{
    SwapEach<std::uint32_t>(values);
}

void CalcCrc32(std::uint32_t& crc, ByteView bytes)
{
    static constexpr auto Tables = InitCrcTable();
    std::uint32_t value = crc;
    for (; bytes.size() >= CrcStride; bytes = bytes.subspan(CrcStride)) {
        // The running CRC is mixed into the first four bytes of the stride, which relies on a
        // little-endian load.
        const std::uint64_t stride = Load<std::uint64_t>(bytes.data()) ^ value;
        value = 0;
#pragma GCC unroll 8
        // Byte i has 7 - i bytes after it in the stride, and that number picks its table.
        for (std::size_t i = 0; i < CrcStride; ++i)
            value ^= Tables[CrcStride - 1 - i][stride >> 8 * i & 0xFF];
    }
    for (const std::uint8_t byte : bytes)
        value = Tables[0][(value ^ byte) & 0xFF] ^ value >> 8;
    crc = value;
}

void FillMemoryByte(ByteSpan memory, std::uint8_t value)
{
    std::ranges::fill(memory, value);
}

void FillMemoryWord(ByteSpan memory, std::uint16_t value)
{
    FillWith(memory, value);
}

void FillMemoryLongWord(ByteSpan memory, std::uint32_t value)
{
    FillWith(memory, value);
}

int GetNumMipMapLevels(int width, int height)
{
    if (width < 1 || height < 1)
        return 0;
    // The larger side decides: 256 x 64 needs 9 levels, and 5 x 5 needs 3, with sides 5, 2 and 1.
    return static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(width, height))));
}

int GetVolumeLevelCount(int depth, int mipMaps)
{
    int slices = 0;
    int level = 0;
    // A depth of 8 with 5 levels adds 8 + 4 + 2 here and 2 single slices below, 16 in all.
    for (; level < mipMaps && depth > 1; ++level, depth /= 2)
        slices = CheckedSum<int>(slices, depth);
    // The levels that remain have one slice each.
    return CheckedSum<int>(slices, std::max(mipMaps - level, 0));
}

void ClipRectBounds(Region& region, TRect clip)
{
    auto [horizontal, vertical] = AxesOf(region);
    ClipSegment(horizontal, clip.Left, clip.Right);
    ClipSegment(vertical, clip.Top, clip.Bottom);
    region = RegionOf(horizontal, vertical);
}

void ClipCopyBounds(Region& from, Point& to, int sourceWidth, int sourceHeight, TRect clip)
{
    // The target borrows the source's size, and both keep equal lengths, so only its corner has to
    // be handed back.
    Region target{to.X, to.Y, from.Width, from.Height};
    ClipBothAxes(from, target, sourceWidth, sourceHeight, clip, ClipCopyDim);
    to = {target.X, target.Y};
}

void ClipStretchBounds(Region& from, Region& to, int sourceWidth, int sourceHeight, TRect clip)
{
    ClipBothAxes(from, to, sourceWidth, sourceHeight, clip, ClipStretchDim);
}

bool IsOneOf(int value, std::initializer_list<int> choices)
{
    return std::ranges::find(choices, value) != choices.end();
}

} // namespace imaging
