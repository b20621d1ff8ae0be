/*
 * Reads and writes a regular file with calls that name their offset, so the position lives in the
 * object and the descriptor's own offset is not used. The constructor opens the file, checks its
 * kind and notes its size; reading and writing then move the position on. Once closed, the
 * descriptor is -1 and further calls on it fail. System errors leave as exceptions through
 * `RaiseFileError`.
 */
#include "platform/base/FileStream.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int OpenFlags(FileStream::Mode mode)
{
    // Without O_NONBLOCK, opening a pipe would wait for its other end.
    constexpr int Always = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode == FileStream::Mode::Read)
        return Always | O_RDONLY;
    // `O_EXCL` makes the test for an existing name and the creation a single step, so two
    // processes cannot both create it.
    return Always | O_RDWR | O_CREAT | (mode == FileStream::Mode::CreateNew ? O_EXCL : O_TRUNC);
}

} // namespace

void RaiseFileError(const char* action, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(action, path, std::error_code(error, std::generic_category()));
}

FileStream::FileStream(std::filesystem::path path, Mode mode, mode_t permissions)
    : path_(std::move(path)), descriptor_(::open(path_.c_str(), OpenFlags(mode), permissions))
{
    if (descriptor_ < 0)
        RaiseFileError("cannot open", path_, errno);

    struct stat status {};
    // Asks the open descriptor, not the path, so the answer is about the very file that was
    // opened. The destructor does not run when a constructor throws, hence the `close` here.
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        RaiseFileError("not a regular file", path_, EINVAL);
    }
    size_ = status.st_size;
}

FileStream::~FileStream()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::size_t FileStream::Read(ByteSpan buffer)
{
    std::size_t total = 0;
    // One call may deliver less than was asked for. The loop goes on until the buffer is full, so
    // a short total means the end of the file.
    while (total < buffer.size()) {
        const ssize_t count = ::pread(descriptor_, buffer.data() + total, buffer.size() - total, position_);
        if (count == 0)
            break;
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            RaiseFileError("cannot read", path_, errno);
        total += count;
        position_ += count;
    }
    return total;
}

void FileStream::Write(ByteView bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::pwrite(descriptor_, bytes.data(), bytes.size(), position_);
        if (count < 0 && errno == EINTR)
            continue;
        // A count of zero would repeat the loop forever, so it is reported as an I/O error.
        if (count <= 0)
            RaiseFileError("cannot write", path_, count < 0 ? errno : EIO);
        bytes = bytes.subspan(count);
        position_ += count;
        // Overwriting does not grow the file: with a size of 100, ten bytes at 40 leave it at 100,
        // while ten at 95 make it 105.
        size_ = std::max(size_, position_);
    }
}

void FileStream::SetPosition(std::int64_t position)
{
    if (position < 0)
        RaiseFileError("cannot seek", path_, EINVAL);
    // May lie beyond the end. The size stays as it is until something is written there, and the
    // gap then reads as zeros.
    position_ = position;
}

void FileStream::FlushToDisk()
{
    if (::fsync(descriptor_) != 0)
        RaiseFileError("cannot flush", path_, errno);
}

void FileStream::Close()
{
    // The member is cleared before the result is looked at, so the destructor does not close the
    // descriptor a second time when this throws.
    if (::close(std::exchange(descriptor_, -1)) != 0)
        RaiseFileError("cannot close", path_, errno);
}

Bytes ReadFile(const std::filesystem::path& path)
{
    return FileStream(path, FileStream::Mode::Read).ReadToEnd();
}

} // namespace platform
