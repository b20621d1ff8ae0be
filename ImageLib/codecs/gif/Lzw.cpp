#include "ImageLib/codecs/gif/Lzw.h"

#include "ImageLib/core/ImagingError.h"

#include <optional>

namespace imaging {
namespace {

constexpr unsigned WidestCode = 12;
constexpr unsigned TableSize = 1 << WidestCode;

[[noreturn]] void RaiseBadData()
{
    RaiseImagingError("Error when decoding GIF LZW data");
}

/// The width of the codes while the table has that many entries.
unsigned WidthFor(unsigned entries)
{
    return std::min<unsigned>(std::bit_width(entries), WidestCode);
}

class CodeReader {
public:
    explicit CodeReader(ByteView data) : data_(data) {}

    std::optional<unsigned> ReadLZWCode(unsigned width)
    {
        for (; count_ < width; count_ += 8) {
            if (next_ == data_.size())
                return std::nullopt;
            bits_ |= data_[next_++] << count_;
        }
        const unsigned code = bits_ & ((1u << width) - 1);
        bits_ >>= width;
        count_ -= width;
        return code;
    }

private:
    ByteView data_;
    std::size_t next_ = 0;
    unsigned bits_ = 0;
    unsigned count_ = 0;
};

class CodeWriter {
public:
    void PutLZWCode(unsigned code, unsigned width)
    {
        bits_ |= code << count_;
        for (count_ += width; count_ >= 8; count_ -= 8, bits_ >>= 8)
            data_.push_back(static_cast<std::uint8_t>(bits_));
    }

    Bytes FlushLZWCodes()
    {
        PutLZWCode(0, 7);
        return std::move(data_);
    }

private:
    Bytes data_;
    unsigned bits_ = 0;
    unsigned count_ = 0;
};

/// The encoder's strings, each a shorter one and one more pixel. A slot holds that pair above the code.
class StringTable {
public:
    /// The string's code, or nothing after giving it `newCode`.
    std::optional<unsigned> FindOrAdd(unsigned prefix, std::uint8_t pixel, unsigned newCode)
    {
        constexpr std::uint32_t GoldenRatio = 0x9E3779B1;
        const std::uint32_t key = prefix << 8 | pixel;
        std::size_t index = key * GoldenRatio >> (32 - IndexBits);
        for (; slots_[index] != 0; index = (index + 1) % slots_.size())
            if (slots_[index] >> WidestCode == key)
                return slots_[index] % TableSize;
        slots_[index] = key << WidestCode | newCode;
        return std::nullopt;
    }

    void Clear() { slots_.fill(0); }

private:
    static constexpr int IndexBits = 14;
    std::array<std::uint32_t, 1 << IndexBits> slots_{};
};

} // namespace

std::size_t DecodeLZW(ByteView codes, int codeSize, ByteSpan pixels)
{
    if (codeSize < 2 || codeSize > 9)
        RaiseBadData();
    const unsigned clearCode = 1u << codeSize;
    const unsigned endCode = clearCode + 1;

    // Every string of the table has been output before, so an entry only says where.
    struct String {
        std::size_t Start;
        std::size_t Length;
    };
    std::vector<String> table(TableSize);
    unsigned entries = endCode + 1;
    std::size_t done = 0;
    std::size_t lastLength = 0;

    CodeReader reader(codes);
    while (done < pixels.size()) {
        const unsigned code = reader.ReadLZWCode(WidthFor(entries)).value_or(endCode);
        if (code == endCode)
            break;
        if (code == clearCode) {
            entries = endCode + 1;
            lastLength = 0;
            continue;
        }

        // The new entry is the last string and the first pixel of this one, which follows it. This
        // code may already be that entry's, so the copy must go one pixel at a time.
        if (lastLength > 0 && entries < TableSize)
            table[entries++] = {done - lastLength, lastLength + 1};
        if (code >= entries)
            RaiseBadData();
        if (code < clearCode) {
            pixels[done] = static_cast<std::uint8_t>(code);
            lastLength = 1;
        } else {
            lastLength = std::min(table[code].Length, pixels.size() - done);
            for (std::size_t i = 0, start = table[code].Start; i < lastLength; ++i)
                pixels[done + i] = pixels[start + i];
        }
        done += lastLength;
    }
    return done;
}

Bytes EncodeLZW(ByteView pixels)
{
    constexpr unsigned ClearCode = 1 << EncodedCodeSize;
    constexpr unsigned EndCode = ClearCode + 1;
    constexpr unsigned LastCode = TableSize - 2;

    CodeWriter writer;
    StringTable table;
    unsigned newest = EndCode;
    writer.PutLZWCode(ClearCode, WidthFor(newest));
    for (std::size_t next = 0; next < pixels.size();) {
        // The string that follows the last entry is a single pixel, and then the table starts over.
        const bool isFull = newest == LastCode;
        unsigned prefix = pixels[next++];
        for (; next < pixels.size() && !isFull; ++next) {
            const std::optional<unsigned> longer = table.FindOrAdd(prefix, pixels[next], newest + 1);
            if (!longer)
                break;
            prefix = *longer;
        }
        writer.PutLZWCode(prefix, WidthFor(newest++));
        if (isFull) {
            writer.PutLZWCode(ClearCode, WidestCode);
            table.Clear();
            newest = EndCode;
        }
    }
    writer.PutLZWCode(EndCode, WidthFor(newest));
    return writer.FlushLZWCodes();
}

} // namespace imaging
