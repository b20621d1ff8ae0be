/*
 * Checks the PBM, PGM, PPM, PAM and PFM codecs against ImageMagick and Netpbm in both directions.
 * Short literal files pin down what tools seldom produce, such as odd white space in headers,
 * unusual maxima and samples that are cut short. Float maps get a test of their own, because their
 * rows run upwards and the sign of the scale selects the byte order. Tests that call SetOption
 * declare a ScopedOptions first, as the options live outside the test.
 */
#include "ImageLib/core/Options.h"
#include "tests/ImageLib/codecs/CodecChecks.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <sstream>

namespace imaging {
namespace {

using namespace support;
using namespace std::string_literals;
using enum TImageFormat;

TEST(PortableMaps, MagickReadsWhatWeWrite)
{
    const ScopedOptions options;
    for (const OptionValue binary : {OptionFalse, OptionTrue}) {
        SetOption(OptionPgmSaveBinary, binary);
        SetOption(OptionPpmSaveBinary, binary);
        ExpectMagickReads("pgm", {Gray8, Gray16});
        ExpectMagickReads("ppm", {R8G8B8, R16G16B16});
    }
    // The two options switched above are for PGM and PPM, so PAM is written once, outside the
    // loop.
    ExpectMagickReads("pam", {Gray8, A8Gray8, A16Gray16, R8G8B8, A8R8G8B8, A16R16G16B16});
}

TEST(PortableMaps, ReadWhatOthersWrite)
{
    ExpectReadsMagick("pbm", {{}, {"-compress", "None"}});
    ExpectReadsMagick("pgm", {{"-depth", "12"}});
    ExpectReadsMagick("ppm", {{"-compress", "None"}, {"-depth", "16"}});
    ExpectReadsMagick("pam", {{"-alpha", "on"}});
    ExpectReadsNetpbm({{"pnmtoplainpnm"}, {"pamdepth", "65535"}});
}

TEST(PortableMaps, RefuseWhatTheyCannotDecode)
{
    const std::string data(64, 1);
    // In turn: a maximum of 0, a sample of 255 above a maximum of 100, 900 million pixels backed
    // by 64 bytes, and a letter where a number belongs.
    ExpectRefused("pgm",
                  {"P5 1 1 0\n" + data, "P5 1 1 100\n\xFF", "P5 30000 30000 255\n" + data, "P2 2 1 255 1 x"});
    // A plain bitmap knows the digits 0 and 1, so the 2 is refused.
    ExpectRefused("pbm", {"P1 2 1 12"});
    ExpectRefused("pam", {"P7\nHEIGHT 1\nWIDTH 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + data});
}

TEST(PortableMaps, ReadEveryFormOfHeaderAndSample)
{
    // One white space character ends a binary header, and what follows is data even if it looks
    // like white space: the first case yields 10 and 32. A CR LF pair directly after the maximum
    // is skipped whole. Samples are scaled to the full range and rounded down, so 50 of 100 gives
    // 127, and the missing second sample becomes 0. With a maximum of 256, a lone byte 255 is
    // taken as an 8-bit sample, 255 * 255 / 256 = 254, while two bytes are read as 16 bits.
    const std::tuple<std::string_view, std::string, Bytes> cases[] = {
        {"pgm", "P5\n2\n1\n255\n\n ", {10, 32}},
        {"pgm", "P5 2 # width\n1 255 \r\n", {13, 10}},
        {"pgm", "P5\r\n1 1\r\n65535\r\n\n\1", {10, 1}},
        {"pgm", "P5\n1 1\n65534\n\xFF\xFE", {255, 255}},
        {"pgm", "P5\n2 1\n100\n\x32", {127, 0}},
        {"pgm", "P5\n1 1\n256\n\xFF", {254}},
        {"pgm", "P5\n1 1\n256\n\1\0"s, {255, 255}},
        {"pbm", "P1\n3 1\n101", {0, 255, 0}},
        {"pam",
         "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 2\nMAXVAL 1\nTUPLTYPE blackandwhite_alpha\nENDHDR\n\0\1"s,
         {0, 255}},
        {"pfm", "Pf\n1 1\n1.0\n\1\2\3\4", {4, 3, 2, 1}},
    };
    for (const auto& [extension, content, pixels] : cases)
        EXPECT_EQ(BytesOf(Decode(extension, platform::AsBytes(content))), pixels) << content;
}

TEST(PortableMaps, FloatRowsRunFromTheBottomAsOthersWriteAndReadThem)
{
    const TempFolder folder;
    const auto ours = folder / "ours.pfm";
    const auto theirs = folder / "theirs.pfm";
    // The magic, and the sign of the scale, which gives the byte order.
    const auto kindOf = [](const std::filesystem::path& file) {
        std::istringstream header(ReadText(file));
        std::string magic;
        int width = 0;
        int height = 0;
        double scale = 0;
        header >> magic >> width >> height >> scale;
        return magic + (scale < 0 ? "-" : "+");
    };
    // The tools choose between a gray and a colour float map by their input, so each format needs
    // a source file of the matching kind.
    for (const auto& [format, magic, loaded, source] :
         {std::tuple{Gray8, "Pf"s, R32F, "in.pgm"}, std::tuple{R8G8B8, "PF"s, A32B32G32R32F, "in.ppm"}}) {
        SCOPED_TRACE(magic);
        // Noise, unlike its mirror image.
        const TImageData image = NoiseWithRuns(format);
        SaveWithCodec(ours, image);
        // A negative scale marks little-endian samples.
        EXPECT_EQ(kindOf(ours), magic + "-");
        EXPECT_TRUE(SamePixels(ReadWithMagick(ours), image, 1));
        EXPECT_TRUE(SamePixels(LoadWithCodec(WriteFile(folder / "netpbm.pam", RunTool({"pfmtopam", ours}))),
                               image, 1));

        // A gray float map loads as R32F, which the comparison's conversion shows as red.
        const TImageData expected = ConvertedImage(image, loaded);
        SaveWithCodec(folder / source, image);
        // Both byte orders are read from each tool, and kindOf first confirms that the tool obeyed
        // the option.
        for (const auto& [endian, sign] : {std::pair{"big", "+"}, std::pair{"little", "-"}}) {
            WriteFile(theirs, RunTool({"pamtopfm", "-endian", endian, folder / source}));
            EXPECT_EQ(kindOf(theirs), magic + sign);
            EXPECT_TRUE(SamePixels(LoadWithCodec(theirs), expected, 1)) << "netpbm, " << endian;
        }
        for (const auto& [endian, sign] : {std::pair{"MSB", "+"}, std::pair{"LSB", "-"}}) {
            WriteWithMagick(theirs, image, {"-endian", endian});
            EXPECT_EQ(kindOf(theirs), magic + sign);
            EXPECT_TRUE(SamePixels(LoadWithCodec(theirs), expected, 1)) << "ImageMagick, " << endian;
        }
    }
}

TEST(PortableMaps, PlainLinesBreakAfterThePixelThatMakesThemLong)
{
    const ScopedOptions options;
    SetOption(OptionPpmSaveBinary, OptionFalse);
    // Three pixels take 36 characters. Five pixels make a line of 60 and the sixth takes it to 72,
    // so the break comes after six, regardless of the image's rows of four. The last line gets no
    // break.
    const std::string three = "200 200 200 200 200 200 200 200 200 ";
    EXPECT_EQ(platform::AsText(Encode("ppm", ImageOfBytes(4, 3, R8G8B8, Bytes(36, 200)))),
              "P3\n4\n3\n255\n" + three + three + "\n" + three + three);
}

} // namespace
} // namespace imaging
