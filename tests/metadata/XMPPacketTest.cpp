#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"
#include "metadata/xmp/ReaderWriter.Exif.XMPUtils.h"
#include "tests/metadata/Fixtures.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <gmock/gmock.h>

namespace metadata {
namespace {

using namespace std::string_literals;
using enum TXMPValueKind;
using Schema = TXMPKnownSchema;
using testing::HasSubstr;
using testing::Not;

class XMPPacket : public testing::Test {
protected:
    bool Load(std::string_view data)
    {
        platform::MemoryStream stream = StreamOf(data);
        return packet_.TryLoadFromStream(stream);
    }

    std::string Saved()
    {
        platform::MemoryStream stream;
        packet_.SaveToStream(stream);
        return TextOf(stream);
    }

    TXMPPacket packet_;
};

TEST_F(XMPPacket, ExifToolReadsANewPacket)
{
    packet_.UpdateProperty(Schema::DublinCore, "title", "Grüße & <\1😀>  \n", vkAlternative);
    packet_.UpdateProperty(Schema::DublinCore, "subject", "x,y,z", vkBag);
    packet_.UpdateProperty(Schema::DublinCore, "subject", "a;b,", vkBag);
    packet_.UpdateDateProperty(Schema::Basic, "CreateDate", DateTimeOf({2008, 5, 1, 14, 3, 7, 250}));
    packet_.GetSchema(Schema::Exif).AddProperty("Flash").UpdateBooleanSubProperty("Fired", true);

    const support::TempFolder folder;
    EXPECT_EQ(support::RunTool({"exiftool", "-T", "-Title", "-Subject", "-CreateDate", "-FlashFired",
                                support::WriteFile(folder / "packet.xmp", Saved())}),
              "Grüße & <😀>\ta, b\t2008:05:01 14:03:07.250Z\tTrue\n");
}

TEST_F(XMPPacket, UpdatesFollowThePolicyAndSpareTheRest)
{
    ASSERT_TRUE(Load(
        XMPWith("<rdf:Description rdf:about='id' dc:format='kept'><tiff:Make>a</tiff:Make></rdf:Description>"
                "<rdf:Description><!--note--><tiff:make>a</tiff:make></rdf:Description>")));
    EXPECT_EQ(packet_.SchemaCount(), 2);

    packet_.UpdatePolicy = TXMPUpdatePolicy::UpdateExisting;
    packet_.UpdateProperty(Schema::TIFF, "Make", "b");
    packet_.UpdateProperty(Schema::TIFF, "Model", "b");
    EXPECT_THAT(Saved(), AllOf(HasSubstr("Make>b<"), HasSubstr("make>b<"), Not(HasSubstr("Model"))));

    packet_.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
    packet_.UpdateIntegerProperty(Schema::Basic, "Rating", 3);
    EXPECT_EQ(packet_.GetSchema(Schema::Basic).About(), "id");

    packet_.UpdatePolicy = TXMPUpdatePolicy::Remove;
    packet_.UpdateProperty(Schema::TIFF, "Make", "c");
    EXPECT_THAT(Saved(),
                AllOf(Not(HasSubstr("ake>")), HasSubstr("<!--note-->"), HasSubstr("dc:format=\"kept\"")));
}

TEST_F(XMPPacket, KindsConvertOrRefuse)
{
    TXMPProperty& property = packet_.GetSchema(Schema::DublinCore).AddProperty("subject");
    EXPECT_THROW(property.AddSubProperty("a"), EInvalidXMPOperation);
    property.SetKind(vkBag);
    property.WriteValue("a;b,,c");
    EXPECT_EQ(property.GetSubPropertyCount(), 4);
    EXPECT_THROW(property.SetKind(vkStructure), EInvalidXMPOperation);
    property.SetKind(vkSequence);
    property.SetKind(vkSimple);
    EXPECT_THAT(Saved(), HasSubstr("<dc:subject>a,b,,c</dc:subject>"));

    property.SetKind(vkStructure);
    EXPECT_THROW(property.WriteValue("a"), EInvalidXMPOperation);
    EXPECT_THROW(property.AddSubProperty("no name"), platform::EXmlError);
}

TEST_F(XMPPacket, RefusesHostileXmlInSilence)
{
    const std::string body =
        "<xmpmeta><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></xmpmeta>";
    std::string deep;
    while (deep.size() < 60000)
        deep += "<a>";
    ASSERT_TRUE(Load(body + "\n\0\0"s));

    testing::internal::CaptureStderr();
    for (const std::string& data :
         {""s, "<meta/>"s, body + "<", deep, "<!DOCTYPE xmpmeta SYSTEM 'file:///etc/passwd'>" + body,
          "<!DOCTYPE xmpmeta [<!ENTITY a 'aa'><!ENTITY b '&a;&a;'>]>" + body,
          "<?xml version='1.0' encoding='Shift_JIS'?><a>\x81\x20\xFF</a>"s})
        EXPECT_FALSE(Load(data)) << data.substr(0, 80);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(packet_.HasContent());
}

TEST_F(XMPPacket, APacketWithoutRDFIsEmptyAndTakesProperties)
{
    const std::string meta = "xmlns:x='adobe:ns:meta/' x:xmptk='Tool 1.0'";
    for (const std::string& packet :
         {"<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta " + meta + "/><?xpacket end='w'?>",
          "<x:xapmeta " + meta + "><!--none--></x:xapmeta>"}) {
        ASSERT_TRUE(Load(packet)) << packet;
        EXPECT_TRUE(packet_.IsEmpty());
        EXPECT_TRUE(packet_.HasContent()) << "what the packet says of itself is kept";

        packet_.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
        packet_.UpdateProperty(Schema::TIFF, "Make", "Maker");
        const support::TempFolder folder;
        const auto saved = support::WriteFile(folder / "packet.xmp", Saved());
        EXPECT_EQ(
            support::RunTool({"exiftool", "-validate", "-T", "-Warning", "-XMPToolkit", "-Make", saved}),
            "OK\t-\tTool 1.0\tMaker\n")
            << packet;
    }

    const std::string otherPrefix =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<r:RDF xmlns:r='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta>";
    for (const std::string& packet : {"<x:xmpmeta " + meta + ">", "<x:meta " + meta + "/>", otherPrefix})
        EXPECT_FALSE(Load(packet)) << packet;
}

TEST_F(XMPPacket, AttributesAreSimplePropertiesOfTheirSchema)
{
    ASSERT_TRUE(Load(XMPWith(R"(<rdf:Description rdf:about="" xml:lang="en" exif:PixelXDimension="640" )"
                             R"(tiff:Software="Firmware" tiff:Make="M&amp;" dc:subject="a">)"
                             "<exif:PixelYDimension>480</exif:PixelYDimension></rdf:Description>")));
    EXPECT_EQ(packet_.SchemaCount(), 3);

    packet_.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
    packet_.UpdateIntegerProperty(Schema::Exif, "PixelXDimension", 320);
    packet_.UpdateIntegerProperty(Schema::Exif, "PixelYDimension", 240);
    packet_.UpdateProperty(Schema::TIFF, "Software", "Halvorn & \"Skalora\"");
    packet_.UpdateProperty(Schema::TIFF, "Make", "");
    packet_.UpdateProperty(Schema::DublinCore, "subject", "a,b", vkBag);

    const std::string saved = Saved();
    EXPECT_THAT(saved,
                AllOf(HasSubstr(R"(exif:PixelXDimension="320")"), Not(HasSubstr("<exif:PixelXDimension")),
                      HasSubstr("<exif:PixelYDimension>240<"), Not(HasSubstr("Make"))));
    const support::TempFolder folder;
    EXPECT_EQ(support::RunTool({"exiftool", "-validate", "-a", "-G1", "-s", "-XMP:all", "-Warning",
                                support::WriteFile(folder / "packet.xmp", saved.substr(XMPHeader.size()))}),
              "[ExifTool]      Validate                        : OK\n"
              "[XMP-exif]      ExifImageWidth                  : 320\n"
              "[XMP-tiff]      Software                        : Halvorn & \"Skalora\"\n"
              "[XMP-exif]      ExifImageHeight                 : 240\n"
              "[XMP-dc]        Subject                         : a, b\n");
}

TEST_F(XMPPacket, APacketTooLargeForItsLimitIsWrittenCompactly)
{
    // Indented as programs write it, and with a value in the quotes of an attribute.
    ASSERT_TRUE(Load(
        XMPWith("<rdf:Description rdf:about='' tiff:Model='short'>\n"
                "   <tiff:Make>  Maker &amp; &lt;Co&gt;  </tiff:Make>\n"
                "   <dc:format>&quot;a&quot;\tb&quot;\nc&quot;</dc:format>\n"
                "   <exif:ExposureTime xml:lang='x-default'>1/8</exif:ExposureTime>\n"
                "   <dc:subject>\n    <rdf:Bag>\n     <rdf:li>a</rdf:li>\n    </rdf:Bag>\n   </dc:subject>\n"
                "  </rdf:Description>") +
        std::string(2000, ' ') + "\n"));
    const std::string usual = Saved();
    const auto savedWithin = [this](std::size_t maxSize) {
        platform::MemoryStream stream;
        packet_.SaveToStream(stream, maxSize);
        return TextOf(stream);
    };
    EXPECT_EQ(savedWithin(usual.size()), usual);

    const std::string compact = savedWithin(usual.size() - 1);
    EXPECT_THAT(compact, AllOf(HasSubstr(R"(tiff:Make="  Maker &amp; &lt;Co&gt;  ")"),
                               HasSubstr("<dc:format>"), HasSubstr("<exif:ExposureTime xml:lang"),
                               Not(HasSubstr(">\n")), Not(HasSubstr("  <"))));
    EXPECT_LT(compact.size(), usual.size());
    EXPECT_EQ(Saved(), usual) << "the packet itself stays as it was";

    const support::TempFolder folder;
    const auto read = [&](const std::string& packet) {
        return support::RunTool({"exiftool", "-validate", "-a", "-G1", "-s", "-XMP:all", "-Warning",
                                 support::WriteFile(folder / "packet.xmp", packet.substr(XMPHeader.size()))});
    };
    EXPECT_THAT(read(usual), HasSubstr("Maker & <Co>"));
    EXPECT_EQ(read(compact), read(usual));
}

} // namespace
} // namespace metadata
