/*
 * Lets libtiff work on a handle through callbacks that receive the TiffFile as their client data.
 * Use builds the object, runs the caller's work and closes the library's side. Each I/O callback
 * goes through Guarded, which stores an exception in failure_ and gives the library an error
 * value, and Use throws it again once no library frame is left on the stack.
 */
#include "ImageLib/codecs/tiff/TiffFile.h"

#include "ImageLib/core/PixelBuffer.h"

#include <cstdio>

namespace imaging {
namespace {

constexpr std::int64_t Failed = -1;
/// What a message handler answers to keep the message from the terminal.
constexpr int Handled = 1;

} // namespace

template <class Routine>
std::int64_t TiffFile::Guarded(thandle_t self, Routine routine) noexcept
{
    TiffFile& file = *static_cast<TiffFile*>(self);
    try {
        // After the first failure the medium is not touched again, so the exception kept is the
        // one that began the trouble.
        return file.failure_ ? Failed : static_cast<std::int64_t>(routine(file));
    } catch (...) {
        file.failure_ = std::current_exception();
        return Failed;
    }
}

TiffFile::TiffFile(IOHandle handle, const char* mode) : handle_(handle)
{
    const auto read = [](thandle_t self, void* buffer, tmsize_t count) -> tmsize_t {
        const ByteSpan bytes(static_cast<std::uint8_t*>(buffer), count);
        return Guarded(self, [=](TiffFile& file) { return file.io_.Read(file.handle_, bytes); });
    };
    const auto write = [](thandle_t self, void* buffer, tmsize_t count) -> tmsize_t {
        const ByteView bytes(static_cast<std::uint8_t*>(buffer), count);
        return Guarded(self, [=](TiffFile& file) { return file.io_.Write(file.handle_, bytes); });
    };
    const auto seek = [](thandle_t self, toff_t offset, int whence) -> toff_t {
        if (!std::in_range<std::int32_t>(offset))
            return Failed;
        return Guarded(self, [=, distance = static_cast<std::int64_t>(offset)](TiffFile& file) {
            // With start_ at 100, a seek to 8 goes to 108 and answers 8. The other origins need no
            // shift going in, only in the answer.
            if (whence == SEEK_SET)
                return file.io_.Seek(file.handle_, file.start_ + distance, SeekOrigin::Start) - file.start_;
            return file.io_.Seek(file.handle_, distance,
                                 whence == SEEK_END ? SeekOrigin::End : SeekOrigin::Current) -
                   file.start_;
        });
    };
    const auto size = [](thandle_t self) -> toff_t {
        return Guarded(self, [](TiffFile& file) { return file.Size(); });
    };
    // Closing the library's side must not close the handle, which belongs to the caller of Use.
    const auto leaveOpen = [](thandle_t) { return 0; };
    const auto countError = [](TIFF*, void* self, const char*, const char*, va_list) {
        ++static_cast<TiffFile*>(self)->errorCount_;
        return Handled;
    };
    const auto dropWarning = [](TIFF*, void*, const char*, const char*, va_list) { return Handled; };

    const platform::Handle<TIFFOpenOptions, TIFFOpenOptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), countError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), dropWarning, nullptr);
    // Makes the library refuse a single allocation beyond what the load limit has left at opening,
    // such as one that a damaged size tag asks for.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(LoadLimit::Remaining()));
    tiff_.reset(TIFFClientOpenExt("LibTIFF", mode, this, read, write, seek, leaveOpen, size, nullptr, nullptr,
                                  options.get()));
}

bool TiffFile::Use(IOHandle handle, const char* mode, const std::function<bool(TiffFile&)>& work)
{
    TiffFile file(handle, mode);
    const bool succeeded = file.tiff_ && work(file);
    // Closing can still write through the callbacks, so it has to come before the check of
    // failure_.
    file.tiff_.reset();
    if (file.failure_)
        std::rethrow_exception(file.failure_);
    return succeeded;
}

} // namespace imaging
