#pragma once

#include "platform/base/Stream.h"

#include <filesystem>

#include <sys/types.h>

namespace platform {

/// An open regular file, without a buffer. Failures are `std::filesystem::filesystem_error`.
class FileStream : public Stream {
public:
    enum class Mode {
        Read,
        Create,    ///< Empties an existing file. To save something, use FileReplacement instead.
        CreateNew, ///< Fails when the name is taken.
    };

    /// Refuses folders, pipes and devices, without ever blocking on one.
    FileStream(std::filesystem::path path, Mode mode, mode_t permissions = 0666);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(ByteSpan buffer) override;
    void Write(ByteView bytes) override;
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override;
    std::int64_t Size() const override { return size_; }

    void FlushToDisk();
    /// Unlike the destructor, reports a write error that the file system held back until now.
    void Close();

    const std::filesystem::path& Path() const { return path_; }
    int Descriptor() const { return descriptor_; }

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
};

Bytes ReadFile(const std::filesystem::path& path);

/// Throws the `std::filesystem::filesystem_error` for an `errno` value.
[[noreturn]] void RaiseFileError(const char* action, const std::filesystem::path& path, int error);

} // namespace platform
