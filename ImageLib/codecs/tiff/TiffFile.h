#pragma once

#include "ImageLib/core/ImagingIO.h"
#include "platform/base/Handle.h"

#include <exception>
#include <functional>

#include <tiffio.h>

namespace imaging {

/// libtiff over the current I/O table, with nothing printed. Offsets count from the handle's position.
class TiffFile {
public:
    /// Opens, lets `work` do its part and closes. A failure of the medium is thrown at the end, whatever
    /// the library has made of it.
    static bool Use(IOHandle handle, const char* mode, const std::function<bool(TiffFile&)>& work);

    TIFF* Get() const { return tiff_.get(); }
    std::int64_t Size() const { return GetInputSize(io_, handle_) - start_; }
    /// How many errors the library has reported so far.
    int ErrorCount() const { return errorCount_; }

    template <class T>
    T Field(std::uint32_t tag, T whenMissing = {}) const
    {
        TIFFGetFieldDefaulted(Get(), tag, &whenMissing);
        return whenMissing;
    }

private:
    TiffFile(IOHandle handle, const char* mode);

    /// Runs a routine for the library, through whose frames no exception may pass.
    template <class Routine>
    static std::int64_t Guarded(thandle_t self, Routine routine) noexcept;

    TIOCallbacks io_ = GetCurrentIO();
    IOHandle handle_;
    std::int64_t start_ = io_.Tell(handle_);
    std::exception_ptr failure_;
    int errorCount_ = 0;
    platform::Handle<TIFF, TIFFClose> tiff_;
};

} // namespace imaging
