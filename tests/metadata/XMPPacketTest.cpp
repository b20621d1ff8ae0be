/*
 * Loads, edits and saves XMP packets, then compares the saved text or what exiftool reads from it,
 * so the writer is not judged by its own reader alone. The first fixture holds the packet and the
 * ways into and out of it; the second adds a save within the limit of a JPEG segment and a reader
 * for the result. An update acts by the policy set on the packet, which stays set until the next
 * change, so the order of policy, updates and save matters. The later tests cover the choice
 * between the compact form and the packet's own text with the new values put in place.
 */
#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"
#include "metadata/xmp/ReaderWriter.Exif.XMPUtils.h"
#include "tests/metadata/Fixtures.h"
#include "tests/support/Files.h"
#include "tests/support/Tools.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace metadata {
namespace {

using namespace std::string_literals;
using enum TXMPValueKind;
using Schema = TXMPKnownSchema;
using testing::AllOf;
using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

// GoogleTest makes a new fixture for each test, so no packet passes from one test to another.
// Within a test the packet is shared, and a loop that loads again goes on with the same object and
// the policy set before.
class XMPPacket : public testing::Test {
protected:
    // Returns the verdict instead of asserting it, since some tests expect a refusal. The stream
    // is gone when this returns, so the saves that follow work without the source.
    bool Load(std::string_view data)
    {
        platform::MemoryStream stream = StreamOf(data);
        return packet_.TryLoadFromStream(stream);
    }

    // Saves without naming a size limit. The packet stays usable, and tests save it again after
    // further edits.
    std::string Saved()
    {
        platform::MemoryStream stream;
        packet_.SaveToStream(stream);
        return TextOf(stream);
    }

    TXMPPacket packet_;
};

// The second update of the bag replaces x, y and z. Its text is parted at ";" as well as ",", and
// the comma at the end adds no empty item, which leaves a and b. The control character in the
// title has no place in XML 1.0 and is gone from the result.
TEST_F(XMPPacket, ExifToolReadsANewPacket)
{
    packet_.UpdateProperty(Schema::DublinCore, "title", "Grüße & <\1😀>  \n", vkAlternative);
    packet_.UpdateProperty(Schema::DublinCore, "subject", "x,y,z", vkBag);
    packet_.UpdateProperty(Schema::DublinCore, "subject", "a;b,", vkBag);
    packet_.UpdateDateProperty(Schema::Basic, "CreateDate", DateTimeOf({2008, 5, 1, 14, 3, 7, 250}));
    packet_.GetSchema(Schema::Exif).AddProperty("Flash").UpdateBooleanSubProperty("Fired", true);

    const support::TempFolder folder;
    // With -T the values come on one line, parted by tabs in the order of the tags asked for.
    EXPECT_EQ(support::RunTool({"exiftool", "-T", "-Title", "-Subject", "-CreateDate", "-FlashFired",
                                support::WriteFile(folder / "packet.xmp", Saved())}),
              "Grüße & <😀>\ta, b\t2008:05:01 14:03:07.250Z\tTrue\n");
}

// Goes through the three policies on one packet, so each step starts from what the one before
// left.
TEST_F(XMPPacket, UpdatesFollowThePolicyAndSpareTheRest)
{
    ASSERT_TRUE(Load(
        XMPWith("<rdf:Description rdf:about='id' dc:format='kept'><tiff:Make>a</tiff:Make></rdf:Description>"
                "<rdf:Description><!--note--><tiff:make>a</tiff:make></rdf:Description>")));
    // The two are dc, present through an attribute, and tiff, which stands in two descriptions but
    // counts once.
    EXPECT_EQ(packet_.SchemaCount(), 2);

    packet_.UpdatePolicy = TXMPUpdatePolicy::UpdateExisting;
    // Names match without regard to case, so Make and make both take the new value, while Model,
    // which is not there, is not added.
    packet_.UpdateProperty(Schema::TIFF, "Make", "b");
    packet_.UpdateProperty(Schema::TIFF, "Model", "b");
    EXPECT_THAT(Saved(), AllOf(HasSubstr("Make>b<"), HasSubstr("make>b<"), Not(HasSubstr("Model"))));

    packet_.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
    // The schema is new here and takes its rdf:about from the descriptions already in the packet.
    packet_.UpdateIntegerProperty(Schema::Basic, "Rating", 3);
    EXPECT_EQ(packet_.GetSchema(Schema::Basic).About(), "id");

    packet_.UpdatePolicy = TXMPUpdatePolicy::Remove;
    // The value "c" plays no part when the policy removes. Both spellings go, while the comment
    // and the schema next to them stay.
    packet_.UpdateProperty(Schema::TIFF, "Make", "c");
    EXPECT_THAT(Saved(),
                AllOf(Not(HasSubstr("ake>")), HasSubstr("<!--note-->"), HasSubstr("dc:format=\"kept\"")));
}

// One property passes through the kinds in turn, and the order matters: the bag has items when it
// refuses to become a structure, and it can become one later, once it has been made simple.
TEST_F(XMPPacket, KindsConvertOrRefuse)
{
    TXMPProperty& property = packet_.GetSchema(Schema::DublinCore).AddProperty("subject");
    EXPECT_THROW(property.AddSubProperty("a"), EInvalidXMPOperation);
    property.SetKind(vkBag);
    property.WriteValue("a;b,,c");
    // An empty part between two separators counts as an item: a, b, an empty one and c.
    EXPECT_EQ(property.GetSubPropertyCount(), 4);
    EXPECT_THROW(property.SetKind(vkStructure), EInvalidXMPOperation);
    property.SetKind(vkSequence);
    // Becoming simple joins the items with commas, whichever separator they came with, so the ";"
    // does not return.
    property.SetKind(vkSimple);
    EXPECT_THAT(Saved(), HasSubstr("<dc:subject>a,b,,c</dc:subject>"));

    property.SetKind(vkStructure);
    EXPECT_THROW(property.WriteValue("a"), EInvalidXMPOperation);
    // The name of a field becomes an element name, in which XML allows no blank.
    EXPECT_THROW(property.AddSubProperty("no name"), platform::EXmlError);
}

// Each refused text has to give false without a word on stderr, which the XML parser might
// otherwise print. The list has an empty text, a wrong root, a stray "<" at the end, deep nesting,
// two document types and bytes that are invalid in the encoding they declare.
TEST_F(XMPPacket, RefusesHostileXmlInSilence)
{
    const std::string body =
        "<xmpmeta><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></xmpmeta>";
    std::string deep;
    // Three bytes a tag make 20,000 open elements, one inside the other.
    while (deep.size() < 60000)
        deep += "<a>";
    // The body loads with a line break and NULs behind it, so the cases below that contain it are
    // refused for what they add.
    ASSERT_TRUE(Load(body + "\n\0\0"s));

    testing::internal::CaptureStderr();
    for (const std::string& data :
         {""s, "<meta/>"s, body + "<", deep, "<!DOCTYPE xmpmeta SYSTEM 'file:///etc/passwd'>" + body,
          "<!DOCTYPE xmpmeta [<!ENTITY a 'aa'><!ENTITY b '&a;&a;'>]>" + body,
          "<?xml version='1.0' encoding='Shift_JIS'?><a>\x81\x20\xFF</a>"s})
        EXPECT_FALSE(Load(data)) << data.substr(0, 80);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Holds after a load that worked and then only refused ones: a refusal leaves no content of an
    // earlier packet behind.
    EXPECT_FALSE(packet_.HasContent());
}

// IsEmpty and HasContent are not opposites: without properties the packet is empty, yet its
// toolkit attribute counts as content and has to survive a save. The update then has to create the
// missing rdf:RDF.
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
        // The "-" is what -T prints for a tag that is not there, here the warning.
        EXPECT_EQ(
            support::RunTool({"exiftool", "-validate", "-T", "-Warning", "-XMPToolkit", "-Make", saved}),
            "OK\t-\tTool 1.0\tMaker\n")
            << packet;
    }

    // The namespace is the right one and only the prefix differs from rdf, which is enough for a
    // refusal. The other two are an element left open and a root of another name.
    const std::string otherPrefix =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        "<r:RDF xmlns:r='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta>";
    for (const std::string& packet : {"<x:xmpmeta " + meta + ">", "<x:meta " + meta + "/>", otherPrefix})
        EXPECT_FALSE(Load(packet)) << packet;
}

// Properties keep the notation they were loaded in, attribute or element, unless the new value
// needs another: dc:subject starts as an attribute and has to become an element to hold a bag.
TEST_F(XMPPacket, AttributesAreSimplePropertiesOfTheirSchema)
{
    ASSERT_TRUE(Load(XMPWith(R"(<rdf:Description rdf:about="" xml:lang="en" exif:PixelXDimension="640" )"
                             R"(tiff:Software="Firmware" tiff:Make="M&amp;" dc:subject="a">)"
                             "<exif:PixelYDimension>480</exif:PixelYDimension></rdf:Description>")));
    // These are exif, tiff and dc; rdf:about and xml:lang belong to the description and make no
    // schema.
    EXPECT_EQ(packet_.SchemaCount(), 3);

    packet_.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
    packet_.UpdateIntegerProperty(Schema::Exif, "PixelXDimension", 320);
    packet_.UpdateIntegerProperty(Schema::Exif, "PixelYDimension", 240);
    packet_.UpdateProperty(Schema::TIFF, "Software", "Halvorn & \"Skalora\"");
    // An empty value removes the property under this policy instead of leaving an empty attribute.
    packet_.UpdateProperty(Schema::TIFF, "Make", "");
    packet_.UpdateProperty(Schema::DublinCore, "subject", "a,b", vkBag);

    const std::string saved = Saved();
    EXPECT_THAT(saved,
                AllOf(HasSubstr(R"(exif:PixelXDimension="320")"), Not(HasSubstr("<exif:PixelXDimension")),
                      HasSubstr("<exif:PixelYDimension>240<"), Not(HasSubstr("Make"))));
    const support::TempFolder folder;
    // A packet loaded with the signature of its segment is saved with it, and the file for
    // exiftool must begin behind it. With -a a property written twice would show as a second line.
    EXPECT_EQ(support::RunTool({"exiftool", "-validate", "-a", "-G1", "-s", "-XMP:all", "-Warning",
                                support::WriteFile(folder / "packet.xmp", saved.substr(XMPHeader.size()))}),
              "[ExifTool]      Validate                        : OK\n"
              "[XMP-exif]      ExifImageWidth                  : 320\n"
              "[XMP-tiff]      Software                        : Halvorn & \"Skalora\"\n"
              "[XMP-exif]      ExifImageHeight                 : 240\n"
              "[XMP-dc]        Subject                         : a, b\n");
}

// The compact form turns simple elements into attributes and drops the white space between
// elements. Values must come through unchanged, blanks at their ends included.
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
    // The limit is inclusive: a packet of exactly that size keeps its usual form, and one byte
    // less calls for the compact one.
    EXPECT_EQ(savedWithin(usual.size()), usual);

    const std::string compact = savedWithin(usual.size() - 1);
    // dc:format holds quotation marks, so its attribute is put in apostrophes. Its tab and line
    // break become references, because an XML parser turns the raw characters into blanks within
    // attributes. ExposureTime carries xml:lang and so has to stay an element.
    EXPECT_THAT(compact,
                AllOf(HasSubstr(R"(tiff:Make="  Maker &amp; &lt;Co&gt;  ")"),
                      HasSubstr(R"(dc:format='"a"&#9;b"&#10;c"')"), HasSubstr("<exif:ExposureTime xml:lang"),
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

/// What the run changes in a photo's packet, through the policy of the Exif data's packet.
void ResizeAndSign(TXMPPacket& packet)
{
    // Under this policy a packet without tiff:Software does not get one, which the cases with an
    // empty software rely on.
    packet.UpdatePolicy = TXMPUpdatePolicy::UpdateExisting;
    packet.UpdateIntegerProperty(Schema::Exif, "PixelXDimension", 320);
    packet.UpdateIntegerProperty(Schema::Exif, "PixelYDimension", 240);
    packet.UpdateProperty(Schema::TIFF, "Software", "Halvorn Media Skalora");
}

// Reads through exiftool what was saved under the limit of a segment, so that a value lost or
// doubled for want of room is noticed.
class XMPPacketNearItsLimit : public XMPPacket {
protected:
    // The signature is written too and counts toward the limit, so the result can be compared byte
    // for byte with a fixture, which also begins with it.
    std::string SavedWithinASegment()
    {
        platform::MemoryStream stream;
        packet_.WriteSegmentHeader = true;
        packet_.SaveToStream(stream, MaxSegmentDataSize);
        return TextOf(stream);
    }

    // Expects a text that begins with the signature and cuts it off unchecked; without one, the
    // start of the packet would be lost. Each call uses the same file name, so the file holds the
    // latest segment.
    std::string Read(const std::vector<std::string>& tags, const std::string& segment)
    {
        std::vector<std::string> arguments{"exiftool", "-a"};
        arguments.insert(arguments.end(), tags.begin(), tags.end());
        arguments.push_back(support::WriteFile(folder_ / "packet.xmp", segment.substr(XMPHeader.size())));
        return support::RunTool(arguments);
    }

    const support::TempFolder folder_;
};

// Each source nearly fills a segment, and the new width and height are as long as the old. The new
// software has 21 bytes for 8, so 13 more are needed: the case without padding keeps "Firmware",
// while the one with 40 blanks takes the new value.
TEST_F(XMPPacketNearItsLimit, APacketThatFittedItsSegmentFitsAgainWithEveryValue)
{
    constexpr std::string_view Ours = "Halvorn Media Skalora";
    const struct {
        const char* Name;
        std::string Segment;
        std::size_t Size;
        std::string_view SoftwareBefore, SoftwareAfter;
        bool Compact; ///< Whether the compact form fits, or only the packet's own text does.
    } cases[] = {
        {"Japanese", XMPSegmentInJapanese(), 65533, "Firmware", Ours, true},
        {"raw >", XMPSegmentWithHierarchicalKeywords(), 62000, "Firmware", Ours, true},
        {"quotes in attributes", XMPSegmentWithQuotesInAttributes(), 60000, "Firmware", Ours, true},
        // The compact form declares each namespace on the rdf:Description of its schema.
        {"declared on rdf:RDF", XMPSegmentDeclaredOnRDF(), 65533, "", "", false},
        {"declared on rdf:RDF, signed", XMPSegmentDeclaredOnRDF("Firmware"), 65533, "Firmware", "Firmware",
         false},
        {"declared on rdf:RDF, padded", XMPSegmentDeclaredOnRDF("Firmware", 40), 65533, "Firmware", Ours,
         false},
    };
    // Everything but the three values that the run changes; the double hyphen excludes a tag.
    const std::vector<std::string> others{"-G1", "-s", "-XMP:all", "--XMP-tiff:Software",
                                          "--XMP-exif:ExifImage*"};
    // With -s3 the bare values come one to a line, and a missing tag gives no line. That is why
    // lineOf turns an empty software into nothing at all.
    const std::vector<std::string> changed{"-s3", "-XMP-exif:ExifImageWidth", "-XMP-exif:ExifImageHeight",
                                           "-XMP-tiff:Software"};
    const std::vector<std::string> warnings{"-G1", "-s", "-validate", "-Warning"};
    const auto lineOf = [](std::string_view software) {
        return software.empty() ? std::string() : std::string(software) + "\n";
    };
    for (const auto& [name, segment, size, before, after, compact] : cases) {
        ASSERT_EQ(segment.size(), size) << name;
        // The source is sound, and every value of it is read: the last of them, too.
        EXPECT_EQ(Read(warnings, segment), "[ExifTool]      Validate                        : OK\n") << name;
        EXPECT_EQ(Read(changed, segment), "640\n480\n" + lineOf(before)) << name;
        EXPECT_THAT(Read(others, segment), AnyOf(HasSubstr("kkkk\n"), HasSubstr("qqqq\n"))) << name;

        ASSERT_TRUE(Load(segment)) << name;
        ResizeAndSign(packet_);
        const std::string saved = SavedWithinASegment();
        EXPECT_LE(saved.size(), MaxSegmentDataSize) << name;
        // The compact form writes the width as an attribute in quotation marks. No source has it
        // so, being elements or attributes in apostrophes, which makes this text tell the two
        // forms apart.
        EXPECT_EQ(saved.find(R"(exif:PixelXDimension="320")") != std::string::npos, compact) << name;
        // The compact form can put properties into another order.
        EXPECT_EQ(support::SortedLines(Read(others, saved)), support::SortedLines(Read(others, segment)))
            << name;
        // Once each: a second value would show up too.
        EXPECT_EQ(Read(changed, saved), "320\n240\n" + lineOf(after)) << name;
        EXPECT_EQ(Read(warnings, saved), Read(warnings, segment)) << name;
    }
}

// Compares whole segments, where the test above compares values: apart from the values and the
// padding, not a byte of the source may change.
TEST_F(XMPPacketNearItsLimit, ThePacketsOwnTextTakesTheNewValuesInPlace)
{
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        // Changes the first match and relies on there being one, since std::string::replace throws
        // std::out_of_range for npos.
        return text.replace(text.find(from), from.size(), to);
    };
    const auto resized = [&](const std::string& segment) {
        // The brackets make the search match a whole value, and the numbers have equal lengths, so
        // the size stays the same.
        return replaced(replaced(segment, ">640<", ">320<"), ">480<", ">240<");
    };
    ASSERT_TRUE(Load(XMPSegmentDeclaredOnRDF()));
    ResizeAndSign(packet_);
    EXPECT_EQ(SavedWithinASegment(), resized(XMPSegmentDeclaredOnRDF()));

    // Where the new Software is longer, the padding gives as much as that needs.
    ASSERT_TRUE(Load(XMPSegmentDeclaredOnRDF("Firmware", 40)));
    ResizeAndSign(packet_);
    // 21 - 8 = 13 bytes come out of the padding, which leaves 27 of the 40 blanks and the same
    // total size.
    EXPECT_EQ(SavedWithinASegment(), replaced(replaced(resized(XMPSegmentDeclaredOnRDF("Firmware", 40)),
                                                       ">Firmware<", ">Halvorn Media Skalora<"),
                                              std::string(40, ' '), std::string(40 - 13, ' ')));
}

// Places a lookalike ahead of the value, or writes the value in an unusual way, and expects the
// right spot to change. The lookalikes hold 1 and not 640, so the search for the expected text
// below finds the real value.
TEST_F(XMPPacketNearItsLimit, ThePacketsOwnTextIsRewrittenOnlyWhereTheValueStands)
{
    constexpr std::string_view Bag = "<dc:subject><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></dc:subject>";
    const struct {
        const char* Name;
        std::string Description;
        std::string Value; ///< Where it can be rewritten; empty where the packet must not be.
    } cases[] = {
        {"a comment ahead",
         "<rdf:Description rdf:about=''><!-- <exif:PixelXDimension>1</exif:PixelXDimension> -->"
         "<exif:PixelXDimension>640</exif:PixelXDimension>",
         "<exif:PixelXDimension>640<"},
        {"a raw > in an attribute ahead",
         "<rdf:Description rdf:about='' tiff:Model='a>b'><exif:PixelXDimension>640</exif:PixelXDimension>",
         "<exif:PixelXDimension>640<"},
        {"a default namespace",
         "<rdf:Description rdf:about=''>"
         "<PixelXDimension xmlns='http://ns.adobe.com/exif/1.0/'>640</PixelXDimension>",
         "'>640<"},
        {"the prefix bound elsewhere ahead",
         "<rdf:Description rdf:about='' xmlns:exif='http://example.org/other/'>"
         "<exif:PixelXDimension>1</exif:PixelXDimension></rdf:Description><rdf:Description rdf:about=''>"
         "<exif:PixelXDimension>640</exif:PixelXDimension>",
         "<exif:PixelXDimension>640<"},
        {"a reference", "<rdf:Description rdf:about=''><exif:PixelXDimension>6&#52;0</exif:PixelXDimension>",
         ">6&#52;0<"},
        {"an attribute", R"(<rdf:Description rdf:about='' exif:PixelXDimension="640">)", "\"640\""},
        {"a comment in the value",
         "<rdf:Description rdf:about=''><exif:PixelXDimension>640<!-- x --></exif:PixelXDimension>", ""},
        {"a CDATA section",
         "<rdf:Description rdf:about=''><exif:PixelXDimension><![CDATA[640]]></exif:PixelXDimension>",
         "><![CDATA[640]]><"},
        {"a CDATA section amid text",
         "<rdf:Description rdf:about=''><exif:PixelXDimension>6<![CDATA[4]]>0</exif:PixelXDimension>",
         ">6<![CDATA[4]]>0<"},
        {"a CDATA section holding tags ahead",
         "<rdf:Description rdf:about=''><tiff:Model><![CDATA[<exif:PixelXDimension>1<a>]]></tiff:Model>"
         "<exif:PixelXDimension>640</exif:PixelXDimension>",
         "<exif:PixelXDimension>640<"},
    };
    for (const auto& [name, description, value] : cases) {
        // Each description leaves its last rdf:Description open; the bag and the closing tag are
        // added here.
        const std::string segment = XMPWith(description + std::string(Bag) + "</rdf:Description>");
        ASSERT_TRUE(Load(segment)) << name;
        packet_.UpdatePolicy = TXMPUpdatePolicy::UpdateExisting;
        packet_.UpdateIntegerProperty(Schema::Exif, "PixelXDimension", 320);
        platform::MemoryStream stream;
        // The limit is the size of the source. A text with 320 in place of 640 just fits, and one
        // that loses a reference or a CDATA section gets shorter.
        packet_.SaveToStream(stream, segment.size());
        const std::string saved = TextOf(stream);
        if (value.empty()) {
            // A comment inside the value keeps the text from being rewritten. The packet is then
            // written out anew with the edit, even though it exceeds the limit, so a caller has to
            // look at the size.
            EXPECT_GT(saved.size(), segment.size()) << name;
            EXPECT_THAT(saved, HasSubstr("320")) << name;
            continue;
        }
        std::string expected = segment;
        const std::size_t at = expected.find(value);
        ASSERT_NE(at, std::string::npos) << name;
        // Keeps the expected text up to its first ">" and puts the new value behind it:
        // "><![CDATA[640]]><" becomes ">320<". The "<" at the end belongs to the tag that follows.
        const std::string rewritten =
            value.starts_with("\"") ? "\"320\"" : value.substr(0, value.find('>') + 1) + "320<";
        expected.replace(at, value.size(), rewritten);
        EXPECT_EQ(saved, expected) << name;
    }
}

// The whole section gives way to escaped text, so its 12 bytes of markup count as room. "<&" takes
// 14 bytes and the new name 21, which needs 7 more and fails in the full segment. The longer
// software takes 26 + 12 = 38, so there the new name fits even without spare room.
TEST_F(XMPPacketNearItsLimit, APacketWhoseSoftwareIsACDATASectionKeepsItsOwnText)
{
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const std::size_t at = text.find(from);
        // Reports a missing text and returns the input unchanged, so the comparison that follows
        // still runs and shows the difference.
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const auto resized = [&](const std::string& segment) {
        return replaced(replaced(segment, ">640<", ">320<"), ">480<", ">240<");
    };
    const struct {
        const char* Name;
        std::size_t Size;
        std::string_view Before, Written;
        std::string_view After; ///< As it stands in the text; empty where the source's stays.
    } cases[] = {
        {"with room for ours", 65433, "<&", "Halvorn Media Skalora", "Halvorn Media Skalora"},
        {"with room for the source's only", 65533, "<&", "Halvorn Media Skalora", ""},
        {"with a longer one", 65533, "Firmware 2.1 & more > less", "Halvorn Media Skalora",
         "Halvorn Media Skalora"},
        {"with ours escaped", 65433, "<&", "Skalora <&>", "Skalora &lt;&amp;>"},
    };
    const std::vector<std::string> others{"-G1", "-s", "-XMP:all", "--XMP-tiff:Software",
                                          "--XMP-exif:ExifImage*"};
    const std::vector<std::string> software{"-s3", "-XMP-tiff:Software"};
    const std::vector<std::string> warnings{"-validate", "-s3", "-Warning"};
    for (const auto& [name, size, before, written, after] : cases) {
        const std::string segment = XMPSegmentWithCDATA(size, before);
        ASSERT_EQ(segment.size(), size) << name;
        // The source is sound, and every value of it is read: the last of them, too.
        EXPECT_EQ(Read(warnings, segment), "OK\n") << name;
        EXPECT_EQ(Read(software, segment), fmt::format("{}\n", before)) << name;
        // City stands near the start of the packet and the run of k ends its last value, so both
        // ends were read.
        EXPECT_THAT(Read(others, segment), AllOf(HasSubstr("City"), HasSubstr("kkkk\n"))) << name;

        ASSERT_TRUE(Load(segment)) << name;
        packet_.UpdatePolicy = TXMPUpdatePolicy::UpdateExisting;
        packet_.UpdateIntegerProperty(Schema::Exif, "PixelXDimension", 320);
        packet_.UpdateIntegerProperty(Schema::Exif, "PixelYDimension", 240);
        packet_.UpdateProperty(Schema::TIFF, "Software", written);

        const std::string saved = SavedWithinASegment();
        const std::string cdata = fmt::format("<![CDATA[{}]]>", before);
        // Width and height change even where the software has to stay, so one value without room
        // does not hold back the others.
        EXPECT_EQ(saved, after.empty() ? resized(segment) : replaced(resized(segment), cdata, after)) << name;
        // exiftool resolves the escapes, so it must return the software as it was passed to the
        // update, not as it stands in the text.
        EXPECT_EQ(Read(software, saved), fmt::format("{}\n", after.empty() ? before : written)) << name;
        EXPECT_EQ(Read(warnings, saved), "OK\n") << name;
        EXPECT_EQ(Read(others, saved), Read(others, segment)) << name;
    }
}

// The source is one whose compact form does not fit, so the packet's own text would be the choice
// after ResizeAndSign alone. Each further edit is one that this text cannot take in place, and the
// saved result has to show it.
TEST_F(XMPPacketNearItsLimit, ThePacketsOwnTextIsNotWrittenWhereItWouldMissAnEdit)
{
    const struct {
        const char* Name;
        std::function<void(TXMPPacket&)> Edit;
        testing::Matcher<std::string> Shows;
    } cases[] = {
        {"an updated value removed",
         [](TXMPPacket& packet) { packet.RemoveProperty(Schema::Exif, "PixelYDimension"); },
         Not(HasSubstr("PixelYDimension"))},
        {"an item edited directly",
         [](TXMPPacket& packet) {
             // Goes through the property itself and not through an update of the packet, so the
             // packet has to notice the change by other means. The new text is as long as the old,
             // and a comparison of sizes would not reveal it. Schema, property and first item
             // exist in the fixture, which the unchecked pointers need.
             packet.FindSchema(Schema::DublinCore)
                 ->FindProperty("subject")
                 ->GetSubProperty(0)
                 .WriteValue("Coast near Bergen in the morning fog, keyword 0 of the trip south");
         },
         AllOf(HasSubstr("keyword 0 of the trip south"), Not(HasSubstr("keyword 0 of the trip north")))},
        {"a property added",
         [](TXMPPacket& packet) {
             // ResizeAndSign leaves the policy at updating what exists, under which Make would not
             // be added.
             packet.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
             packet.UpdateProperty(Schema::TIFF, "Make", "Maker");
         },
         HasSubstr(R"(tiff:Make="Maker")")},
        {"a value made a bag",
         [](TXMPPacket& packet) {
             packet.UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
             // The property was already given 320 as a simple value; now it changes its kind as
             // well, and "a;b" is parted into two items.
             packet.UpdateProperty(Schema::Exif, "PixelXDimension", "a;b", vkBag);
         },
         HasSubstr("<exif:PixelXDimension><rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag>")},
    };
    for (const auto& [name, edit, shows] : cases) {
        ASSERT_TRUE(Load(XMPSegmentDeclaredOnRDF())) << name;
        // Runs before the edit, so there are always values waiting to be put in place when the
        // edit rules that out.
        ResizeAndSign(packet_);
        edit(packet_);
        // Written as the packet now is, compactly: where that is too large, the segment refuses it.
        EXPECT_THAT(SavedWithinASegment(), shows) << name;
    }
}

} // namespace
} // namespace metadata
