#pragma once

#include "ImageLib/core/ImagingIO.h"
#include "platform/base/Handle.h"

#include <exception>

#include <tiffio.h>

namespace imaging::tiff {

/// A libtiff handle that works through the current I/O table and prints nothing.
class TiffFile {
public:
    TiffFile(IOHandle handle, const char* mode);
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    /// Null when libtiff could not open the file.
    TIFF* Get() const { return tiff_.get(); }

    /// No exception may pass through libtiff, so a failure of the medium waits for this call.
    void RethrowFailure() const;

private:
    template <class Action>
    static std::int64_t Guarded(thandle_t client, Action action) noexcept;

    TIOCallbacks io_;
    IOHandle handle_;
    std::int64_t start_; ///< The file's offsets count from here.
    std::exception_ptr failure_;
    platform::Handle<TIFF, TIFFClose> tiff_;
};

} // namespace imaging::tiff
