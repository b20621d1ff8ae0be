/*
 * Moves bytes between streams and memory, turning a short read into EReadError. That check sits in
 * ReadBuffer, which ReadBytes, CopyBytes and ReadByte all go through.
 */
#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "platform/base/Checked.h"

namespace metadata {

using namespace platform;

std::size_t TUserMemoryStream::Read(ByteSpan target)
{
    // The clamp is needed because SetPosition does not compare with the size: past the end,
    // subspan would be undefined, while this way 0 bytes are read.
    const ByteView rest = buffer_.subspan(std::min(position_, buffer_.size()));
    const std::size_t count = std::min(target.size(), rest.size());
    std::ranges::copy(rest.first(count), target.data());
    position_ += count;
    return count;
}

void TUserMemoryStream::SetPosition(std::int64_t position)
{
    position_ = CheckedCast<std::size_t>(position);
}

void ReadBuffer(Stream& stream, ByteSpan buffer)
{
    if (stream.Read(buffer) != buffer.size())
        throw EReadError();
}

Bytes ReadBytes(Stream& stream, std::int64_t count)
{
    // With the position past the end the difference is negative, so even a count of 0 throws.
    if (count < 0 || count > stream.Size() - stream.Position())
        throw EReadError();
    Bytes bytes(count);
    ReadBuffer(stream, bytes);
    return bytes;
}

void CopyBytes(Stream& from, Stream& to, std::int64_t count)
{
    constexpr std::int64_t BlockSize = 256 * 1024;
    Bytes block;
    // 600 KiB go as blocks of 256, 256 and 88 KiB. If the source runs short, the earlier blocks
    // have already been written.
    for (; count > 0; count -= std::ssize(block)) {
        block.resize(std::min(count, BlockSize));
        ReadBuffer(from, block);
        to.Write(block);
    }
}

std::uint8_t ReadByte(Stream& stream)
{
    return ReadNumber<std::uint8_t>(stream, std::endian::native);
}

void WriteByte(Stream& stream, std::uint8_t value)
{
    WriteNumber(stream, value, std::endian::native);
}

} // namespace metadata
