/*
 * Sets up libjpeg's error handling and the life of its two main objects, so that a failed library
 * call jumps back into Call and is thrown from there.
 */
#include "platform/base/LibJpeg.h"

#include <utility>

namespace platform {

JpegErrorManager::JpegErrorManager() : jpeg_error_mgr{}
{
    // This fills in every handler, so the replacements below must come after it.
    jpeg_std_error(this);
    error_exit = [](j_common_ptr info) {
        std::longjmp(static_cast<JpegErrorManager*>(info->err)->landing_, 1);
    };
    output_message = [](j_common_ptr) {};
}

void JpegErrorManager::RaiseFailure()
{
    if (callbackFailure_)
        std::rethrow_exception(std::exchange(callbackFailure_, nullptr));

    // The table's first text stands for every code that the library does not know.
    const bool known = msg_code > 0 && msg_code <= last_jpeg_message;
    throw ELibJpegError(msg_code, jpeg_message_table[known ? msg_code : 0]);
}

template <class Info>
JpegObject<Info>::JpegObject()
{
    // Must be set before creation, which already reports a wrong version or size through it.
    info_.err = &errors_;
    if constexpr (std::is_same_v<Info, jpeg_compress_struct>)
        Call(jpeg_CreateCompress, JPEG_LIB_VERSION, sizeof info_);
    else
        Call(jpeg_CreateDecompress, JPEG_LIB_VERSION, sizeof info_);
}

template <class Info>
JpegObject<Info>::~JpegObject()
{
    jpeg_destroy(reinterpret_cast<j_common_ptr>(&info_));
}

// The constructor and destructor are defined in this source file, so only the types instantiated
// here can be linked.
template class JpegObject<jpeg_compress_struct>;
template class JpegObject<jpeg_decompress_struct>;

} // namespace platform
