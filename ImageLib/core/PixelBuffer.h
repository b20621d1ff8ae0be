#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace imaging {

/// Memory for pixels: those of an image, and any work space whose size follows from an image's.
/// It counts against the LoadLimit, and it is a contiguous range of bytes.
class PixelBuffer {
public:
    enum class Content {
        Zeros,
        Undefined, ///< Only for a caller that writes every byte.
    };

    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t size, Content content = Content::Zeros);

    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return bytes_ ? bytes_.get_deleter().Size : 0; }
    bool empty() const { return !bytes_; }
    std::uint8_t* begin() { return data(); }
    const std::uint8_t* begin() const { return data(); }
    std::uint8_t* end() { return data() + size(); }
    const std::uint8_t* end() const { return data() + size(); }
    std::uint8_t& operator[](std::size_t index) { return bytes_[index]; }
    std::uint8_t operator[](std::size_t index) const { return bytes_[index]; }

private:
    struct Release {
        std::size_t Size;
        std::size_t Capacity;
        void operator()(std::uint8_t* bytes) const;
    };

    std::unique_ptr<std::uint8_t[], Release> bytes_;
};

/// While it lives, the pixel buffers may together grow by no more than the allowance; the one that
/// would exceed it throws ELoadLimitExceeded. Every load runs under one, so no codec can let a small
/// file ask for unbounded memory. Of nested limits the tighter holds.
class LoadLimit {
public:
    static constexpr std::size_t BytesPerLoad = std::size_t{2} << 30;

    explicit LoadLimit(std::size_t allowance = BytesPerLoad);
    ~LoadLimit();
    LoadLimit(const LoadLimit&) = delete;
    LoadLimit& operator=(const LoadLimit&) = delete;

    /// What may still be taken; for memory that a C library allocates itself.
    static std::size_t Remaining();

private:
    std::size_t formerCeiling_;
};

/// While one lives, the memory of an image that is done with is kept for the next image. Fresh pages
/// from the system cost a sixth of all the time that a photo takes.
class PixelMemoryReuse {
public:
    PixelMemoryReuse();
    ~PixelMemoryReuse();
    PixelMemoryReuse(const PixelMemoryReuse&) = delete;
    PixelMemoryReuse& operator=(const PixelMemoryReuse&) = delete;
};

} // namespace imaging
