/*
 * Checks the conversions between text, numbers and bytes, mostly at their edges: the limits of 32
 * bits, decimal signs by locale, invalid UTF-8 and surrogate pairs. Encoded files are decoded
 * again by iconv, so a mistake in the encoder cannot cancel itself out in a decoder of its own.
 */
#include "app/logic/EncodedText.h"
#include "app/logic/Numbers.h"
#include "app/logic/Strings.h"
#include "app/logic/Unicode.h"

#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <QLocale>
#include <QScopeGuard>
#include <gmock/gmock.h>

namespace app {
namespace {

using namespace support;
using testing::ElementsAre;

TEST(Numbers, IntegersHaveThirtyTwoBitsAndNothingBehindThem)
{
    EXPECT_EQ(ParseInteger("-5"), -5);
    EXPECT_EQ(ParseInteger(" +7"), 7);
    EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
    // A blank is accepted in front of a number but not behind it, and 2147483648 is one more than
    // 32 bits hold.
    for (const char* text : {"", "1.5", "2147483648", "+-1", "1 ", "x"})
        EXPECT_FALSE(IsInteger(text)) << text;
}

TEST(Numbers, FloatsFollowTheLocale)
{
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    const auto restore = qScopeGuard([former = QLocale()] { QLocale::setDefault(former); });

    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(ParseFloat("0,5"), 0.5);
    // The dot groups digits in German. The text is refused rather than read as 1500 or 1.5.
    EXPECT_FALSE(IsFloat("1.500"));

    QLocale::setDefault(QLocale::English);
    EXPECT_EQ(ParseFloat("0.5"), 0.5);
    for (const char* text : {"", "0,5", "inf", "nan", "1e999", "abc"})
        EXPECT_FALSE(IsFloat(text)) << text;
}

TEST(Strings, SplitReplaceAndQuote)
{
    EXPECT_THAT(Explode(",", "a,b"), ElementsAre("a", "b"));
    EXPECT_THAT(Explode(",", "a,"), ElementsAre("a", ""));
    EXPECT_THAT(Explode(",", ""), ElementsAre(""));

    // The search goes on behind each match, so "aaa" gives "b" and a remaining "a". Inserted text
    // is not searched again, and upper case does not match lower case.
    EXPECT_EQ(StringReplaceW("aaa", "aa", "b"), "ba");
    EXPECT_EQ(StringReplaceW("aA\xFF", "a", "aa"), "aaA\xFF");
    EXPECT_EQ(StringReplaceW("a", "", "b"), "a");

    // A reader of such files strips one enclosing pair of quotes, so a quoted value gets a second
    // pair. A lone quote or two different ones form no pair.
    EXPECT_EQ(QuoteIniValue("'a'"), "''a''");
    EXPECT_EQ(QuoteIniValue(R"("a")"), R"(""a"")");
    EXPECT_EQ(QuoteIniValue("'"), "'");
    EXPECT_EQ(QuoteIniValue("\"a'"), "\"a'");
}

TEST(Unicode, AnyBytesSurviveTheWayThroughAWindow)
{
    EXPECT_EQ(ToQString("Größe 😀"), u"Größe 😀");
    // The second half of the last one looks like an escaped byte.
    for (const char* bytes : {"", "\xFF", "caf\xE9 ö", "\xC3", "\xED\xB2\x80", "\xC0\xAF", "\xEF\xBB\xBFmark",
                              "\xEF\xBF\xBD\x80", "\xF0\x9F\x92\x80\x80"})
        EXPECT_EQ(ToBytes(ToQString(bytes)), bytes);
}

TEST(Unicode, CodePointsSpanSurrogatePairs)
{
    // The emoji takes two UTF-16 units, but position 1 alone yields it. The other positions give a
    // question mark.
    EXPECT_EQ(CodePointAt(u"😀", 1), U'😀');
    for (const int position : {0, 2, 3})
        EXPECT_EQ(CodePointAt(u"😀", position), U'?');
}

TEST(EncodedText, IconvReadsEveryCodePage)
{
    const TempFolder folder;
    // With the byte order named, iconv passes the mark on as a character, which in UTF-8 is these
    // three bytes.
    const std::string mark = "\xEF\xBB\xBF";
    // The plus sign opens an encoded stretch in UTF-7, so it has to be escaped itself.
    const std::string text = "1 + ä+😀-~\n";
    const std::tuple<CodePage, const char*, std::string> cases[] = {
        {CodePage::Utf16LE, "UTF-16LE", mark}, {CodePage::Utf16BE, "UTF-16BE", mark},
        {CodePage::Utf32LE, "UTF-32LE", mark}, {CodePage::Utf32BE, "UTF-32BE", mark},
        {CodePage::Utf8, "UTF-8", mark},       {CodePage::Utf7, "UTF-7", mark},
        {CodePage::System, "UTF-8", ""},       {CodePage::Utf7WithoutMark, "UTF-7", ""},
    };
    for (const auto& [codePage, name, start] : cases) {
        ASSERT_TRUE(WriteTextFileEncoded(ToQString(text), folder / "text", codePage));
        EXPECT_EQ(RunTool({"iconv", "-f", name, "-t", "UTF-8", folder / "text"}), start + text) << name;
    }
}

TEST(EncodedText, NeverReplacesAPhoto)
{
    const TempFolder folder;
    // The extension counts as a photo's in mixed case too.
    EXPECT_FALSE(WriteTextFileEncoded(u"", WriteFile(folder / "a.Jpg", "photo"), CodePage::Utf16LE));
    EXPECT_EQ(ReadText(folder / "a.Jpg"), "photo");
}

} // namespace
} // namespace app
