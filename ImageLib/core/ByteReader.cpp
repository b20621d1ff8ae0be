/*
 * Reads through a callback table on a borrowed handle. Reads of a fixed size end in Read, which
 * turns a short count into an exception, while ReadBytesAtMost first cuts the request to what
 * remains. The size is taken once, at construction, and the checks against the end rest on it.
 */
#include "ImageLib/core/ByteReader.h"

#include "ImageLib/core/ImagingError.h"

namespace imaging {
namespace {

[[noreturn]] void RaiseEndOfInput()
{
    RaiseImagingError("Unexpected end of the image data.");
}

} // namespace

ByteReader::ByteReader(const TIOCallbacks& io, IOHandle handle) : io_(io), handle_(handle)
{
    Require(handle, "a reader needs a handle");
    size_ = GetInputSize(io_, handle_);
}

void ByteReader::SeekTo(std::int64_t position)
{
    if (position < 0)
        RaiseImagingError("An offset lies before the start of the image data.");
    io_.Seek(handle_, position, SeekOrigin::Start);
}

void ByteReader::Skip(std::int64_t count)
{
    SeekTo(CheckedSum<std::int64_t>(Position(), count));
}

void ByteReader::Expect(std::int64_t count) const
{
    if (count < 0 || count > Remaining())
        RaiseEndOfInput();
}

void ByteReader::Read(ByteSpan buffer)
{
    if (ReadAtMost(buffer) != buffer.size())
        RaiseEndOfInput();
}

Bytes ByteReader::ReadBytes(std::int64_t count)
{
    // Comes before the allocation, so that a huge count from a damaged header throws instead of
    // taking memory. A negative count stops here too.
    Expect(count);
    Bytes bytes(count);
    Read(bytes);
    return bytes;
}

std::size_t ByteReader::ReadOrZero(ByteSpan buffer)
{
    const std::size_t count = ReadAtMost(buffer);
    std::ranges::fill(buffer.subspan(count), 0);
    return count;
}

Bytes ByteReader::ReadBytesAtMost(std::int64_t count)
{
    return ReadBytes(std::min(count, Remaining()));
}

Bytes ByteReader::Peek(std::int64_t count)
{
    Bytes bytes = ReadBytesAtMost(count);
    // Goes back by what was read, not by the count: with 3 bytes left, Peek(8) gives 3 bytes and
    // skips by -3.
    Skip(-std::ssize(bytes));
    return bytes;
}

bool ByteReader::StartsWith(std::string_view signature)
{
    // Input shorter than the signature compares unequal and does not throw.
    return platform::AsText(Peek(std::ssize(signature))) == signature;
}

// The record's pointer is not const because the table can also write; a reader never does.
MemoryReader::MemoryReader(ByteView bytes)
    : TMemoryIORecord{const_cast<std::uint8_t*>(bytes.data()), 0, std::ssize(bytes)},
      ByteReader(MemoryIOTable, static_cast<TMemoryIORecord*>(this))
{
}

Bytes PeekInput(IOHandle handle, std::int64_t count)
{
    return handle ? ByteReader(GetCurrentIO(), handle).Peek(count) : Bytes();
}

} // namespace imaging
