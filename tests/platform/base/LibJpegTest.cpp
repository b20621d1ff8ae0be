/*
 * Drives libjpeg through JpegDecompressor::Call and checks what becomes of errors, warnings and
 * exceptions thrown inside callbacks.
 */
#include "platform/base/LibJpeg.h"

#include <gmock/gmock.h>

#include <jerror.h>

namespace platform {
namespace {

TEST(LibJpeg, AnErrorCarriesItsCodeAndItsUnfilledText)
{
    const unsigned char notAJpeg[] = "GIF89a";
    JpegDecompressor decompressor;
    decompressor.Call(jpeg_mem_src, notAJpeg, sizeof notAJpeg);
    try {
        decompressor.Call(jpeg_read_header, TRUE);
        FAIL();
    } catch (const ELibJpegError& error) {
        EXPECT_EQ(error.Code(), JERR_NO_SOI);
        // The placeholders stay because the text is the message template, not the formatted
        // message.
        EXPECT_STREQ(error.what(), "Not a JPEG file: starts with 0x%02x 0x%02x");
    }
}

TEST(LibJpeg, WarningsAreNotPrinted)
{
    // The data ends right after the start marker, so libjpeg warns and supplies an end marker
    // itself. With FALSE, a stream without an image is no error.
    const unsigned char cutShort[] = {0xFF, 0xD8};
    JpegDecompressor decompressor;
    decompressor.Call(jpeg_mem_src, cutShort, sizeof cutShort);

    testing::internal::CaptureStderr();
    decompressor.Call(jpeg_read_header, FALSE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(decompressor->err->num_warnings, 1);
}

TEST(LibJpeg, AnExceptionFromACallbackReachesTheCaller)
{
    jpeg_source_mgr source{};
    // Reading the header calls init_source first, so the callbacks left null are never reached.
    source.init_source = [](j_decompress_ptr info) {
        RunJpegCallback(info, [] { throw std::out_of_range("the disk is gone"); });
    };
    JpegDecompressor decompressor;
    decompressor->src = &source;

    EXPECT_THROW(decompressor.Call(jpeg_read_header, TRUE), std::out_of_range);
}

} // namespace
} // namespace platform
