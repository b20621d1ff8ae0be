#include "ImageLib/codecs/tiff/TiffFile.h"

#include "ImageLib/core/ImagingError.h"
#include "ImageLib/core/PixelBuffer.h"

namespace imaging::tiff {
namespace {

int Ignore(TIFF* /*tiff*/, void* /*client*/, const char* /*module*/, const char* /*text*/, va_list /*values*/)
{
    return 1;
}

} // namespace

template <class Action>
std::int64_t TiffFile::Guarded(thandle_t client, Action action) noexcept
{
    TiffFile& file = *static_cast<TiffFile*>(client);
    try {
        return static_cast<std::int64_t>(action(file));
    } catch (...) {
        file.failure_ = std::current_exception();
        return -1;
    }
}

TiffFile::TiffFile(IOHandle handle, const char* mode)
    : io_(GetCurrentIO()), handle_(handle), start_(io_.Tell(handle))
{
    const auto read = [](thandle_t client, void* buffer, tmsize_t count) -> tmsize_t {
        const ByteSpan bytes(static_cast<std::uint8_t*>(buffer), count);
        // libtiff takes a short read well, but not everywhere a negative one.
        return std::max<tmsize_t>(
            0, Guarded(client, [&](TiffFile& file) { return file.io_.Read(file.handle_, bytes); }));
    };
    const auto write = [](thandle_t client, void* buffer, tmsize_t count) -> tmsize_t {
        const ByteView bytes(static_cast<std::uint8_t*>(buffer), count);
        return Guarded(client, [&](TiffFile& file) { return file.io_.Write(file.handle_, bytes); });
    };
    const auto seek = [](thandle_t client, toff_t offset, int whence) -> toff_t {
        if (!std::in_range<std::int32_t>(offset))
            return static_cast<toff_t>(-1);
        const SeekOrigin origin = whence == SEEK_CUR   ? SeekOrigin::Current
                                  : whence == SEEK_END ? SeekOrigin::End
                                                       : SeekOrigin::Start;
        return Guarded(client, [&](TiffFile& file) {
            const std::int64_t base = origin == SeekOrigin::Start ? file.start_ : 0;
            return file.io_.Seek(file.handle_, base + static_cast<std::int64_t>(offset), origin) -
                   file.start_;
        });
    };
    const auto size = [](thandle_t client) -> toff_t {
        return Guarded(client,
                       [](TiffFile& file) { return GetInputSize(file.io_, file.handle_) - file.start_; });
    };
    const auto close = [](thandle_t) { return 0; };

    const platform::Handle<TIFFOpenOptions, TIFFOpenOptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Ignore, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Ignore, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options.get(), static_cast<tmsize_t>(std::min(LoadLimit::Remaining(), LoadLimit::BytesPerLoad)));
    tiff_.reset(TIFFClientOpenExt("LibTIFF", mode, this, read, write, seek, close, size, nullptr, nullptr,
                                  options.get()));
    RethrowFailure();
}

void TiffFile::RethrowFailure() const
{
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace imaging::tiff
