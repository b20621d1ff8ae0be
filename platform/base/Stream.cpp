/*
 * Implements reading to the end for all streams, and a stream in memory that grows as it is
 * written.
 */
#include "platform/base/Stream.h"

#include "platform/base/Checked.h"

#include <algorithm>

namespace platform {

Bytes Stream::ReadToEnd()
{
    // A position beyond the end would make the difference negative.
    Bytes bytes(std::max<std::int64_t>(Size() - Position(), 0));
    bytes.resize(Read(bytes));
    return bytes;
}

std::size_t MemoryStream::Read(ByteSpan buffer)
{
    if (position_ >= data_.size())
        return 0;
    const std::size_t count = std::min(buffer.size(), data_.size() - position_);
    std::copy_n(data_.data() + position_, count, buffer.data());
    position_ += count;
    return count;
}

void MemoryStream::Write(ByteView bytes)
{
    if (bytes.empty())
        return;
    // With 3 bytes of data and the position at 5, writing 2 bytes makes the size 7 and leaves
    // zeros at 3 and 4.
    const auto end = CheckedSum<std::size_t>(position_, bytes.size());
    if (end > data_.size())
        data_.resize(end);
    std::ranges::copy(bytes, data_.data() + position_);
    position_ = end;
}

void MemoryStream::SetPosition(std::int64_t position)
{
    position_ = CheckedCast<std::size_t>(position);
}

Bytes MemoryStream::TakeData()
{
    // Otherwise the next write would start with a gap.
    position_ = 0;
    return std::exchange(data_, {});
}

} // namespace platform
