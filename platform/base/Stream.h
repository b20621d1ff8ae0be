#pragma once

#include "platform/base/Bytes.h"

#include <cstdint>
#include <utility>

namespace platform {

/// A sequence of bytes with a position. Every failure is an exception.
class Stream {
public:
    virtual ~Stream() = default;

    /// Gives the number of bytes read, which is less than asked for only at the end of the data.
    virtual std::size_t Read(ByteSpan buffer) = 0;
    /// Writes all of the bytes. A gap between the end and the position is filled with zeros.
    virtual void Write(ByteView bytes) = 0;

    virtual std::int64_t Position() const = 0;
    /// The position may lie beyond the end, but not before the start.
    virtual void SetPosition(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;

    Bytes ReadToEnd();

protected:
    Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;
};

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(Bytes data) : data_(std::move(data)) {}

    std::size_t Read(ByteSpan buffer) override;
    void Write(ByteView bytes) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void SetPosition(std::int64_t position) override;
    std::int64_t Size() const override { return std::ssize(data_); }

    const Bytes& Data() const { return data_; }
    /// Leaves the stream empty.
    Bytes TakeData();

private:
    Bytes data_;
    std::size_t position_ = 0;
};

} // namespace platform
