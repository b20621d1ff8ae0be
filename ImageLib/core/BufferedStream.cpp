/*
 * Puts one aligned window of memory between callers and a stream. Read and Write work at position_
 * and let MoveWindow bring in the window that holds it, which first writes back a changed one.
 * Changes reach the stream when the window moves, fills up or is flushed.
 */
#include "ImageLib/core/BufferedStream.h"

#include <algorithm>
#include <exception>

namespace imaging {
namespace {

template <class Step>
void Attempt(const char* failure, Step step)
{
    try {
        step();
    } catch (const std::exception&) {
        std::throw_with_nested(std::runtime_error(failure));
    }
}

} // namespace

TBufferedStream::TBufferedStream(platform::Stream& stream)
    : stream_(stream), size_(CheckedCast<std::int32_t>(stream.Size()))
{
}

std::size_t TBufferedStream::Read(ByteSpan buffer)
{
    std::size_t done = 0;
    while (done < buffer.size() && position_ < size_) {
        const std::size_t offset = MoveWindow();
        const std::size_t count = std::min(buffer.size() - done, bufCount_ - offset);
        std::copy_n(&buffer_[offset], count, &buffer[done]);
        done += count;
        position_ += static_cast<std::int64_t>(count);
    }
    return done;
}

void TBufferedStream::Write(ByteView bytes)
{
    while (!bytes.empty()) {
        const std::size_t offset = MoveWindow();
        const std::size_t count = std::min(bytes.size(), buffer_.size() - offset);
        // The position may lie beyond the window's valid bytes; zeros replace what an earlier
        // window left in the gap.
        if (offset > bufCount_)
            std::fill(&buffer_[bufCount_], &buffer_[offset], 0);
        std::copy_n(bytes.data(), count, &buffer_[offset]);
        bytes = bytes.subspan(count);

        dirty_ = true;
        bufCount_ = std::max(bufCount_, offset + count);
        position_ += static_cast<std::int64_t>(count);
        size_ = std::max(size_, position_);
        if (offset + count == buffer_.size())
            Flush();
    }
}

void TBufferedStream::Flush()
{
    if (dirty_)
        WriteBuffer();
    // Cleared only after the write succeeds, so a failed one can be tried again.
    dirty_ = false;
}

std::size_t TBufferedStream::MoveWindow()
{
    // Rounds down to a multiple of BufSize, which must be a power of two for this.
    const std::int64_t start = position_ & -BufSize;
    if (start != bufStart_) {
        // Must come before ReadBuffer, which overwrites both the bytes and the start that
        // WriteBuffer needs.
        Flush();
        ReadBuffer(start);
    }
    return position_ - start;
}

void TBufferedStream::ReadBuffer(std::int64_t start)
{
    // If the seek or read throws, no window counts as loaded and the next access reads again.
    bufStart_.reset();
    Attempt("TBufferedStream.ReadBuffer: seek failed", [&] { stream_.SetPosition(start); });
    bufCount_ = std::clamp<std::int64_t>(size_ - start, 0, BufSize);
    Attempt("TBufferedStream.ReadBuffer: read failed", [&] {
        // Passed on as a short read, this would look like a file that has always ended there.
        if (stream_.Read({buffer_.data(), bufCount_}) != bufCount_)
            throw std::runtime_error("the stream has shrunk");
    });
    bufStart_ = start;
}

void TBufferedStream::WriteBuffer()
{
    Attempt("TBufferedStream.WriteBuffer: seek failed", [&] { stream_.SetPosition(*bufStart_); });
    Attempt("TBufferedStream.WriteBuffer: write failed", [&] { stream_.Write({buffer_.data(), bufCount_}); });
}

} // namespace imaging
