// libjpeg for C++: objects that free themselves, errors that are exceptions, and nothing printed.
//
// The library leaves a failed call through its error exit, which must not return. An exception may
// not cross C frames and a long jump may not cross a destructor, so the jump spans exactly one call
// into the library, and the exception starts where it lands.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include <jpeglib.h>

namespace platform {

/// `what()` is the library's standard text for the code, with its placeholders unfilled.
class ELibJpegError : public std::runtime_error {
public:
    ELibJpegError(int code, const char* text) : std::runtime_error(text), code_(code) {}

    int Code() const { return code_; }

private:
    int code_;
};

/// Warnings are only counted, in `num_warnings`.
class JpegErrorManager : public jpeg_error_mgr {
public:
    JpegErrorManager();

    template <class Function, class... Arguments>
    auto Call(Function* function, Arguments... arguments)
    {
        if (setjmp(landing_) != 0)
            RaiseFailure();
        return function(arguments...);
    }

    template <class Body>
    void RunCallback(const Body& body)
    {
        try {
            body();
            return;
        } catch (...) {
            callbackFailure_ = std::current_exception();
        }
        std::longjmp(landing_, 1);
    }

private:
    [[noreturn]] void RaiseFailure();

    std::jmp_buf landing_{};
    std::exception_ptr callbackFailure_;
};

/// Every library routine that can fail goes through `Call`, which supplies the first argument:
///
///     decompressor.Call(jpeg_read_header, TRUE);
///     const auto width = decompressor->image_width;
template <class Info>
class JpegObject {
public:
    JpegObject();
    ~JpegObject();
    JpegObject(const JpegObject&) = delete;
    JpegObject& operator=(const JpegObject&) = delete;

    /// Throws ELibJpegError, or whatever a callback threw under `RunJpegCallback`.
    template <class Result, class... Parameters>
    Result Call(Result (*function)(Info*, Parameters...), std::type_identity_t<Parameters>... arguments)
    {
        return errors_.Call(function, &info_, arguments...);
    }

    Info* operator->() { return &info_; }
    const Info* operator->() const { return &info_; }

private:
    JpegErrorManager errors_;
    Info info_{};
};

using JpegCompressor = JpegObject<jpeg_compress_struct>;
using JpegDecompressor = JpegObject<jpeg_decompress_struct>;

/// For the routines of a source or destination manager: an exception from `body` comes out of the
/// `Call` under way. The routine is then left by a long jump, so whatever has a destructor belongs
/// inside `body`.
template <class Info, class Body>
void RunJpegCallback(Info* info, const Body& body)
{
    static_assert(std::is_trivially_destructible_v<Body>);
    static_cast<JpegErrorManager*>(info->err)->RunCallback(body);
}

} // namespace platform
