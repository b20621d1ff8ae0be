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
