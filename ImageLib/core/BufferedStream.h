#pragma once

#include "ImageLib/pixels/ImagingTypes.h"
#include "platform/base/Stream.h"

#include <array>
#include <optional>

namespace imaging {

/// Turns the many small reads and writes of a codec into few large ones, through one window on
/// another stream. What was written reaches that stream for certain only with `Flush`: a destructor
/// could not report a failure.
class TBufferedStream : public platform::Stream {
public:
    static constexpr std::int64_t BufSize = 16384;

    /// Refuses a stream of 2 GiB or more.
    explicit TBufferedStream(platform::Stream& stream);

    std::size_t Read(ByteSpan buffer) override;
    void Write(ByteView bytes) override;
    std::int64_t Position() const override { return position_; }
    /// Takes any position; one before the start fails the next read or write.
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int64_t Size() const override { return size_; }

    void Flush();

private:
    /// Brings the window to the position and gives the position's offset in it.
    std::size_t MoveWindow();
    void ReadBuffer(std::int64_t start);
    void WriteBuffer();

    platform::Stream& stream_;
    std::int64_t position_ = 0;
    std::int64_t size_;

    std::array<std::uint8_t, BufSize> buffer_;
    std::optional<std::int64_t> bufStart_;
    std::size_t bufCount_ = 0;
    bool dirty_ = false;
};

} // namespace imaging
