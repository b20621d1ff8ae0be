#include "metadata/ReaderWriter.Exif.Consts.h"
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
    EXPECT_EQ(packet_.SchemaCount(), 1);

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

} // namespace
} // namespace metadata
