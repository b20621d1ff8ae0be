#include "ImageLib/codecs/gif/Lzw.h"

namespace imaging::gif {
namespace {

constexpr int LargestCodeSize = 12;
constexpr unsigned CodeCount = 1u << LargestCodeSize;

class CodeReader {
public:
    explicit CodeReader(ByteView bytes) : bytes_(bytes) {}

    std::optional<unsigned> ReadLZWCode(int size)
    {
        for (; count_ < size; count_ += 8) {
            if (next_ == bytes_.size())
                return std::nullopt;
            bits_ |= unsigned{bytes_[next_++]} << count_;
        }
        const unsigned code = bits_ & ((1u << size) - 1);
        bits_ >>= size;
        count_ -= size;
        return code;
    }

private:
    ByteView bytes_;
    std::size_t next_ = 0;
    unsigned bits_ = 0;
    int count_ = 0;
};

class CodeWriter {
public:
    void PutLZWCode(unsigned code, int size)
    {
        bits_ |= code << count_;
        for (count_ += size; count_ >= 8; count_ -= 8, bits_ >>= 8)
            bytes_.push_back(static_cast<std::uint8_t>(bits_));
    }

    Bytes FlushLZWCodes()
    {
        PutLZWCode(0, 7);
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    unsigned bits_ = 0;
    int count_ = 0;
};

/// The encoder's strings. A slot holds a key (prefix code and suffix) above its code, or zero.
class StringTable {
public:
    std::uint32_t& SlotOf(std::uint32_t key)
    {
        constexpr std::uint32_t GoldenRatio = 0x9E3779B1;
        std::size_t slot = (key * GoldenRatio) >> (32 - SlotBits);
        while (slots_[slot] != 0 && slots_[slot] >> LargestCodeSize != key)
            slot = (slot + 1) % slots_.size();
        return slots_[slot];
    }

    void Clear() { slots_.fill(0); }

private:
    static constexpr int SlotBits = 14;
    std::array<std::uint32_t, 1u << SlotBits> slots_{};
};

} // namespace

std::optional<std::size_t> DecodeLZW(ByteView codes, int minimumCodeSize, ByteSpan indices)
{
    if (minimumCodeSize < 2 || minimumCodeSize > 9)
        return std::nullopt;
    const unsigned clearCode = 1u << minimumCodeSize;
    const unsigned endCode = clearCode + 1;

    // Every string has been put out before, so the table only has to say where.
    struct String {
        std::size_t Start;
        std::size_t Length;
    };
    std::array<String, CodeCount> strings;
    String previous{};
    unsigned nextCode = endCode + 1;
    int codeSize = minimumCodeSize + 1;
    std::size_t done = 0;

    CodeReader reader(codes);
    while (done < indices.size()) {
        const unsigned code = reader.ReadLZWCode(codeSize).value_or(endCode);
        if (code == endCode)
            break;
        if (code == clearCode) {
            previous = {};
            nextCode = endCode + 1;
            codeSize = minimumCodeSize + 1;
            continue;
        }
        if (previous.Length > 0 && nextCode < CodeCount) {
            strings[nextCode++] = {previous.Start, previous.Length + 1};
            if (nextCode == 1u << codeSize && codeSize < LargestCodeSize)
                ++codeSize;
        }
        if (code >= nextCode)
            return std::nullopt;

        previous = {done, 1};
        if (code < clearCode) {
            indices[done] = static_cast<std::uint8_t>(code);
        } else {
            // The newest string ends with the first index that is written here, hence the order.
            previous.Length = std::min(strings[code].Length, indices.size() - done);
            const std::uint8_t* source = &indices[strings[code].Start];
            std::copy_n(source, previous.Length - 1, &indices[done]);
            indices[done + previous.Length - 1] = source[previous.Length - 1];
        }
        done += previous.Length;
    }
    return done;
}

Bytes EncodeLZW(ByteView indices)
{
    constexpr unsigned ClearCode = 1u << BitsPerIndex;
    constexpr unsigned EndCode = ClearCode + 1;
    constexpr unsigned LastCodeUsed = CodeCount - 2;

    StringTable table;
    CodeWriter writer;
    unsigned newestCode = EndCode;
    int codeSize = BitsPerIndex + 1;
    const auto putString = [&](unsigned code) {
        writer.PutLZWCode(code, codeSize);
        if (++newestCode == 1u << codeSize)
            ++codeSize;
    };

    writer.PutLZWCode(ClearCode, codeSize);
    unsigned prefix = indices.front();
    for (const std::uint8_t index : indices.subspan(1)) {
        const std::uint32_t key = prefix << BitsPerIndex | index;
        std::uint32_t& slot = table.SlotOf(key);
        if (slot != 0) {
            prefix = slot % CodeCount;
            continue;
        }
        putString(prefix);
        slot = key << LargestCodeSize | newestCode;
        prefix = index;
        if (newestCode == LastCodeUsed) {
            writer.PutLZWCode(ClearCode, codeSize);
            table.Clear();
            newestCode = EndCode;
            codeSize = BitsPerIndex + 1;
        }
    }
    putString(prefix);
    writer.PutLZWCode(EndCode, codeSize);
    return writer.FlushLZWCodes();
}

} // namespace imaging::gif
