/*
 * Codes a row of bytes as packets, a header followed by literal bytes or by one byte to repeat.
 * The encoder tests for a run at its current position and otherwise gathers literals until a run
 * starts. The decoder follows the headers, and neither keeps any state between calls.
 */
#include "ImageLib/codecs/psd/PackBits.h"

namespace imaging {
namespace {

constexpr std::size_t LongestPacket = 128;
// Two equal bytes take two bytes as a run and no more inside a literal, so splitting a literal for
// them gains nothing.
constexpr std::size_t ShortestRun = 3;
/// A header below this one starts a literal, one above it a run.
constexpr std::size_t NoOperation = 128;
/// A run's header and its length add up to this.
constexpr std::size_t RunBase = 257;

bool RunStartsAt(ByteView bytes, std::size_t at)
{
    return at + ShortestRun <= bytes.size() && bytes[at] == bytes[at + 1] && bytes[at] == bytes[at + 2];
}

std::size_t RunLength(ByteView bytes)
{
    const std::size_t most = std::min(bytes.size(), LongestPacket);
    // Starts at three without comparing, so RunStartsAt must have held for the first byte.
    std::size_t length = ShortestRun;
    while (length < most && bytes[length] == bytes[0])
        ++length;
    return length;
}

std::size_t LiteralLength(ByteView bytes)
{
    const std::size_t most = std::min(bytes.size() - 1, LongestPacket);
    std::size_t length = 1;
    while (length < most && !RunStartsAt(bytes, length))
        ++length;
    return length;
}

} // namespace

std::size_t DecodePackBits(ByteView source, ByteSpan target)
{
    std::size_t produced = 0;
    // A packet needs a header and at least one byte after it, so a lone last byte is ignored.
    while (source.size() > 1 && produced < target.size()) {
        const std::size_t head = source.front();
        const std::size_t room = target.size() - produced;
        source = source.subspan(1);
        if (head < NoOperation) {
            const std::size_t count = std::min({head + 1, room, source.size()});
            std::copy_n(source.data(), count, &target[produced]);
            source = source.subspan(count);
            produced += count;
        } else if (head > NoOperation) {
            // Header 254 gives 257 - 254 = 3 copies, and header 129 gives 128.
            const std::size_t count = std::min(RunBase - head, room);
            std::fill_n(&target[produced], count, source.front());
            source = source.subspan(1);
            produced += count;
        }
    }
    return produced;
}

std::size_t EncodePackBits(ByteView source, ByteSpan target)
{
    // A source of one byte already takes two, a header and the literal.
    Require(target.size() >= 2 * source.size(), "the target holds the packed row");
    std::uint8_t* end = target.data();
    while (!source.empty()) {
        const bool isRun = RunStartsAt(source, 0);
        const std::size_t length = isRun ? RunLength(source) : LiteralLength(source);
        *end++ = static_cast<std::uint8_t>(isRun ? RunBase - length : length - 1);
        end = std::copy_n(source.data(), isRun ? 1 : length, end);
        source = source.subspan(length);
    }
    return end - target.data();
}

} // namespace imaging
