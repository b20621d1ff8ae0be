#include "app/logic/ConfigurationFile.h"

#include "app/logic/Unicode.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace support;
using platform::AsBytes;

std::string AsUtf16(const fs::path& utf8File)
{
    return "\xFF\xFE" + RunTool({"iconv", "-f", "UTF-8", "-t", "UTF-16LE", utf8File});
}

/// How long a configuration may be: in UTF-16 units, a line end counting as one.
constexpr std::size_t LongestText = 1 << 20;

/// A foreign section of that many characters in lines ending in LF. Each line but the last holds the
/// value, which takes that many characters.
std::string TextOfLength(std::size_t characters, std::string_view value, std::size_t valueCharacters)
{
    std::string text = "[Fremd]\n";
    std::size_t counted = text.size();
    const auto room = [&] { return characters - counted; };
    for (int key = 0; room() > 2 * (valueCharacters + 16); ++key) {
        const std::string name = "k" + std::to_string(key) + '=';
        text += name + std::string(value) + '\n';
        counted += name.size() + valueCharacters + 1;
    }
    return text + "z=" + std::string(room() - 3, 'x') + '\n';
}

std::string WithCrLf(std::string_view text)
{
    std::string lines;
    for (const char c : text)
        lines += c == '\n' ? "\r\n" : std::string(1, c);
    return lines;
}

TEST(ConfigurationFile, UpdatesAFileInPlace)
{
    const TempFolder folder;
    const fs::path file =
        WriteFile(folder / "a.vqx",
                  AsUtf16(WriteFile(folder / "before", "[pbed]\r\nname=x\r\nold=Größe\r\n[Other]\r\n")));

    ConfigurationFile configuration = ConfigurationFile::Load(file);
    configuration.WriteString("PBED", "name", " %höhe% 😀");
    configuration.WriteString("PBED", "quoted", "'a'");
    configuration.WriteBool("AS", "N", true);
    configuration.Save(file);

    EXPECT_EQ(ReadText(file),
              AsUtf16(WriteFile(folder / "after", "[pbed]\r\nname=\" %höhe% 😀\"\r\nold=Größe\r\n"
                                                  "quoted=''a''\r\n[Other]\r\n[AS]\r\nN=1\r\n")));
}

TEST(ConfigurationFile, EveryTextComesBackAsItWas)
{
    for (const char* bytes :
         {"", " ", "'", "''", "\"a\"", "'a\"", " 'a'", "\"a\" ", "\ta", "[a]=;b", "/caf\xE9"}) {
        ConfigurationFile written;
        written.WriteString("S", "k", ToQString(bytes));
        EXPECT_EQ(ToBytes(ConfigurationFile(written.Content()).ReadString("S", "k", "missing")), bytes);
    }
}

TEST(ConfigurationFile, ATextCannotAddKeysOrGrowWithoutBounds)
{
    ConfigurationFile written;
    written.WriteString("S", "k", "a\nother=1");
    written.WriteString("S", "long", QString(5000, 'x'));

    const ConfigurationFile read(written.Content());
    EXPECT_EQ(read.ReadString("S", "k", {}), "a other=1");
    EXPECT_EQ(read.ReadString("S", "long", {}).size(), 2047);
}

TEST(ConfigurationFile, WhatIsNoNumberGivesTheFallback)
{
    const std::pair<std::string, int> cases[] = {{"-12", -12}, {"0x1F", 31}, {"0XfF", 255},
                                                 {"\"5\"", 5}, {"", 7},      {"0x", 7},
                                                 {"0x1G", 7},  {"1.5", 7},   {"99999999999", 7}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ConfigurationFile(AsBytes("\xEF\xBB\xBF[S]\nk=" + text)).ReadInteger("S", "k", 7), number)
            << text;
}

TEST(ConfigurationFile, AValueThatWasCutIsNotTaken)
{
    ConfigurationFile written;
    written.WriteInteger("S", "first", 1);
    written.WriteInteger("S", "size", 1024);
    platform::Bytes content = written.Content();
    content.resize(content.size() - 7);

    EXPECT_EQ(ConfigurationFile(content).ReadInteger("S", "first", 0), 1);
    EXPECT_EQ(ConfigurationFile(content).ReadInteger("S", "size", 0), 0);
}

TEST(ConfigurationFile, RefusesHugeAndBinaryFiles)
{
    const TempFolder folder;
    const fs::path photo = WriteFile(folder / "photo.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s);
    const fs::path huge = WriteFile(folder / "huge.vqx", std::string(2'000'000, '\n'));
    fs::resize_file(huge, std::uintmax_t{1} << 36);

    EXPECT_THROW(ConfigurationFile::Load(huge), ENoConfiguration);
    EXPECT_THROW(ConfigurationFile::Load(photo), ENoConfiguration);
}

/// A file that another program wrote, of a text of that many characters.
struct OfLength {
    const char* Name;
    std::size_t Characters;
    const char* Value;
    std::size_t ValueCharacters;
    bool InUtf16;
};

// In UTF-8 "€" takes three bytes and "😀" four, as two characters; the last file has 3 MiB.
const OfLength TextsWithinTheLimit[] = {
    {"ASCII in UTF-8", LongestText, "Wert", 4, false},
    {"Umlauts in UTF-8", LongestText - 1, "Größe ä", 7, false},
    {"Emoji in UTF-8", LongestText, "😀😀😀", 6, false},
    {"UTF-16 with CR LF", LongestText, "Größe € 😀", 10, true},
    {"Euro signs in UTF-8", LongestText, "€€€€€€€€€€€€€€€€", 16, false},
};

const OfLength TextsPastTheLimit[] = {
    {"ASCII in UTF-8", LongestText + 1, "Wert", 4, false},
    {"UTF-16 with CR LF", LongestText + 1, "Größe € 😀", 10, true},
};

std::string FileOf(const fs::path& folder, const OfLength& length)
{
    const std::string text = TextOfLength(length.Characters, length.Value, length.ValueCharacters);
    // Each LF is one unit in UTF-16 as well, so this counts the characters as the reader does.
    EXPECT_EQ(RunTool({"iconv", "-f", "UTF-8", "-t", "UTF-16LE", WriteFile(folder / "text", text)}).size(),
              2 * length.Characters)
        << length.Name;
    return length.InUtf16 ? AsUtf16(WriteFile(folder / "utf-8", WithCrLf(text))) : text;
}

TEST(ConfigurationFile, TheLimitCountsTheTextAndNotTheBytesOfItsEncoding)
{
    const TempFolder folder;
    for (const OfLength& length : TextsWithinTheLimit) {
        const fs::path file = WriteFile(folder / "read.vqx", FileOf(folder.Path(), length));
        const fs::path saved = folder / "saved.vqx";
        ConfigurationFile::Load(file).Save(saved);

        // In UTF-16 with CR LF the file grows past any size that its bytes in UTF-8 had.
        const std::string text = ReadText(folder / "text");
        EXPECT_TRUE(RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8", saved}) == WithCrLf(text))
            << length.Name;
        EXPECT_NO_THROW(ConfigurationFile::Load(saved)) << length.Name;
    }
    for (const OfLength& length : TextsPastTheLimit) {
        const fs::path file = WriteFile(folder / "refused.vqx", FileOf(folder.Path(), length));
        EXPECT_THROW(ConfigurationFile::Load(file), ENoConfiguration) << length.Name;
    }
}

TEST(ConfigurationFile, WritesNothingThatItWouldNotReadAgain)
{
    const TempFolder folder;
    const std::string content = FileOf(folder.Path(), TextsWithinTheLimit[1]);
    const fs::path file = WriteFile(folder / "full.vqx", content);
    ConfigurationFile configuration = ConfigurationFile::Load(file);
    // In place of the one character left, a key takes more.
    configuration.WriteBool("AS", "N", true);

    EXPECT_THROW(configuration.Save(file), ENoConfiguration);
    EXPECT_THROW(configuration.Save(folder / "new.vqx"), ENoConfiguration);
    EXPECT_TRUE(ReadText(file) == content);
    EXPECT_THAT(folder.Files(), testing::ElementsAre("full.vqx", "text"));
}

TEST(ConfigurationFile, AStrayCarriageReturnCountsInWhatASaveWouldWrite)
{
    // Lines that end in CR CR LF keep a CR of their own, which the save writes in front of CR LF.
    // The last line has no line end, which the save adds: one character too many.
    std::string text = "[Fremd]\r\r\n";
    std::size_t counted = text.size() - 1;
    for (int key = 0; LongestText - counted > 100; ++key) {
        const std::string line = "k" + std::to_string(key) + "=Wert\r\r\n";
        text += line;
        counted += line.size() - 1;
    }
    text += "z=" + std::string(LongestText - counted - 2, 'x');
    const TempFolder folder;
    const fs::path file = WriteFile(folder / "full.vqx", text);

    const ConfigurationFile configuration = ConfigurationFile::Load(file);
    EXPECT_THROW(configuration.Save(folder / "saved.vqx"), ENoConfiguration);
    EXPECT_FALSE(fs::exists(folder / "saved.vqx"));
}

TEST(ConfigurationFile, AFailedWriteLeavesTheOldFile)
{
    const TempFolder folder;
    const fs::path file = WriteFile(folder / "a.vqx", "[S]\nk=old\n");
    const ConfigurationFile configuration = ConfigurationFile::Load(file);
    {
        const FileSizeLimit limit(8);
        EXPECT_THROW(configuration.Save(file), fs::filesystem_error);
    }
    EXPECT_EQ(ReadText(file), "[S]\nk=old\n");
}

} // namespace
} // namespace app
