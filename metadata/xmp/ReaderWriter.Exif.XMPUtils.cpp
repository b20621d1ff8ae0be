#include "metadata/xmp/ReaderWriter.Exif.XMPUtils.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "metadata/jpeg/ReaderWriter.Exif.JPEGUtils.h"
#include "metadata/jpeg/ReaderWriter.Exif.StreamHelper.h"
#include "metadata/xmp/XMPSourceText.h"
#include "platform/base/Checked.h"
#include "platform/base/Text.h"

#include <fmt/core.h>

#include <ctime>
#include <limits>

namespace metadata {

using namespace platform;

namespace {

constexpr std::string_view PacketTemplate =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\r\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\r\n"
    "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\r\n"
    "  </rdf:RDF>\r\n"
    "</x:xmpmeta>\r\n"
    "<?xpacket end='w'?>";

/// Where the Exif Software tag is repeated: the text that the program puts there is the first to
/// give way where a packet would not fit.
constexpr std::array<std::pair<TXMPKnownSchema, std::string_view>, 3> SoftwareProperties{{
    {TXMPKnownSchema::TIFF, "Software"},
    {TXMPKnownSchema::TIFF, "software"},
    {TXMPKnownSchema::Basic, "creatortool"},
}};

constexpr std::string_view RDFName = "rdf:RDF";
constexpr std::string_view DescriptionName = "rdf:Description";

std::string_view NamespaceOf(TXMPKnownSchema number)
{
    const auto* known = std::ranges::find(KnownXMPSchemas, number, &TXMPKnownSchemaInfo::Number);
    return known == KnownXMPSchemas.end() ? "" : known->NamespaceURI;
}

bool IsDescription(XmlNode element)
{
    return EqualsIgnoringCase(element.NamespaceUri(), RDFNamespace) &&
           EqualsIgnoringCase(element.QualifiedName(), DescriptionName);
}

/// Simple properties can also be written as attributes of their rdf:Description, ahead of its elements.
std::vector<XmlNode> PropertiesIn(XmlNode description)
{
    std::vector<XmlNode> properties = description.Attributes();
    std::erase_if(properties, [](XmlNode attribute) {
        const std::string_view uri = attribute.NamespaceUri();
        return uri.empty() || uri == RDFNamespace || uri == XmlNode::XmlNamespace;
    });
    for (const XmlNode element : description.ChildElements())
        if (!element.NamespaceUri().empty())
            properties.push_back(element);
    return properties;
}

/// How many bytes more a value takes in an attribute than in an element, as the compact form
/// writes them: an element's text escapes neither quotes nor ">", and holds tabs and line breaks
/// as they are.
std::size_t AttributeEscapeCost(std::string_view value)
{
    constexpr std::size_t QuoteCost = std::string_view("&quot;").size() - 1;
    constexpr std::size_t GreaterCost = std::string_view("&gt;").size() - 1;
    constexpr std::size_t LineBreakCost = std::string_view("&#10;").size() - 1;
    constexpr std::size_t TabCost = std::string_view("&#9;").size() - 1;
    const auto count = [&](char c) { return static_cast<std::size_t>(std::ranges::count(value, c)); };
    return std::min(count('"'), count('\'')) * QuoteCost + count('>') * GreaterCost +
           count('\n') * LineBreakCost + count('\t') * TabCost;
}

/// The short form of a simple property is an attribute of its rdf:Description: ` p:name="value"`
/// in place of `<p:name>value</p:name>`, shorter by the length of the name and one byte, less what
/// the value's escapes cost there. Only a property of a namespace with a prefix, and with nothing
/// but its text, can take that form.
void SpellSimplePropertiesAsAttributes(XmlNode description)
{
    for (XmlNode property : description.ChildElements()) {
        const std::vector<XmlNode> content = property.Children();
        const bool textOnly = content.empty() || (content.size() == 1 && content.front().IsText());
        if (!textOnly || property.Prefix().empty() || property.NamespaceUri() == RDFNamespace ||
            !property.Attributes().empty() || property.DeclaresNamespaces() ||
            description.Attribute(property.NamespaceUri(), property.LocalName()))
            continue;
        const std::string name = property.QualifiedName();
        const std::string value = property.Text();
        if (AttributeEscapeCost(value) <= name.size()) {
            description.SetAttribute(property.NamespaceUri(), name, value);
            property.Remove();
        }
    }
}

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    const std::string_view trimmed = Trimmed(text);
    return trimmed.empty() ? trimmed : std::string_view(text.begin(), trimmed.end());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}

/// Takes up to `excess` bytes from what the packet holds in reserve for edits in place: the blanks
/// behind it, then the white space in front of its closing processing instruction.
void GiveUpPadding(std::string& xml, std::size_t excess)
{
    std::size_t end = xml.size();
    while (end > 0 && IsBlank(xml[end - 1]) && xml.size() - end < excess)
        --end;
    excess -= xml.size() - end;
    xml.resize(end);

    const std::size_t trailer = xml.rfind("<?xpacket end");
    if (trailer == std::string::npos || xml.find('<', trailer + 1) != std::string::npos)
        return;
    std::size_t begin = trailer;
    while (begin > 0 && IsBlank(xml[begin - 1]) && trailer - begin < excess)
        --begin;
    xml.erase(begin, trailer - begin);
}

std::string LocalOffsetText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::tzset();
    ::localtime_r(&now, &local);
    const long minutes = std::abs(local.tm_gmtoff) / 60;
    if (minutes == 0)
        return "Z";
    return fmt::format("{}{:02}:{:02}", local.tm_gmtoff < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

} // namespace

void TXMPPacket::Clear()
{
    schemas_.clear();
    document_.reset();
    loaded_ = false;
    source_.clear();
    updated_.clear();
}

std::optional<TXMPPacket::Document> TXMPPacket::Parse(ByteView xml)
{
    // Some programs pad the packet with zero bytes, which XML allows nowhere.
    std::optional<XmlDocument> document = XmlDocument::Parse(AsBytes(WithoutTrailingBlanks(AsText(xml))));
    if (!document)
        return std::nullopt;
    XmlNode root = document->Root();
    if (root.LocalName() != "xmpmeta" && root.LocalName() != "xapmeta")
        return std::nullopt;
    const std::vector<XmlNode> children = root.ChildElements();
    if (const auto rdf = std::ranges::find(children, RDFName, &XmlNode::QualifiedName); rdf != children.end())
        return Document{std::move(*document), *rdf};
    // Properties under another prefix could be neither read nor kept in step.
    if (std::ranges::any_of(children, [](XmlNode child) {
            return child.LocalName() == "RDF" && child.NamespaceUri() == RDFNamespace;
        }))
        return std::nullopt;
    // Without RDF the packet holds no property. It gets the element that a new packet starts
    // with, so that it can take some.
    const XmlNode rdf = root.AppendElement(RDFNamespace, RDFName);
    return Document{std::move(*document), rdf};
}

TXMPPacket::Document& TXMPPacket::NeedDocument()
{
    if (!document_)
        document_ = Parse(AsBytes(PacketTemplate));
    if (!document_)
        throw EInvalidXMPPacket();
    return *document_;
}

bool TXMPPacket::TryLoadFromStream(Stream& stream)
{
    Clear();
    Bytes data = stream.ReadToEnd();
    WriteSegmentHeader = AsText(data).starts_with(XMPHeader);
    data.erase(data.begin(),
               data.begin() + static_cast<std::ptrdiff_t>(WriteSegmentHeader ? XMPHeader.size() : 0));
    document_ = Parse(data);
    if (!document_)
        return false;
    source_ = std::move(data);

    for (const XmlNode description : document_->RDF.ChildElements()) {
        if (!IsDescription(description))
            continue;
        for (const XmlNode property : PropertiesIn(description))
            GetOrAddSchema(description, property.NamespaceUri()).AddExistingProperty(property);
    }
    loaded_ = true;
    return true;
}

void TXMPPacket::LoadFromStream(Stream& stream)
{
    if (!TryLoadFromStream(stream))
        throw EInvalidXMPPacket();
}

void TXMPPacket::SaveToStream(Stream& stream)
{
    SaveToStream(stream, std::numeric_limits<std::size_t>::max());
}

void TXMPPacket::SaveToStream(Stream& stream, std::size_t maxSize)
{
    const Bytes xml = NeedDocument().Xml.Serialize();
    const std::size_t headerSize = WriteSegmentHeader ? XMPHeader.size() : 0;
    const std::size_t room = maxSize - std::min(maxSize, headerSize);
    if (WriteSegmentHeader)
        stream.Write(AsBytes(XMPHeader));
    if (xml.size() < room) {
        stream.Write(xml);
        WriteByte(stream, ' ');
        return;
    }

    Bytes compact = CompactForm();
    if (compact.size() > room) {
        std::optional<Bytes> source = SourceWithUpdatedValues(room);
        if (!source && RestoreSourceSoftware()) {
            compact = CompactForm();
            if (compact.size() > room)
                source = SourceWithUpdatedValues(room);
        }
        if (source) {
            stream.Write(*source);
            return;
        }
    }
    stream.Write(compact);
}

Bytes TXMPPacket::CompactForm()
{
    // A copy, since the schemas and properties refer to the elements that this takes apart. Read
    // back, it has no white space between elements either.
    std::optional<Document> compact = Parse(NeedDocument().Xml.Serialize());
    if (!compact)
        throw EInvalidXMPPacket();
    for (const XmlNode description : compact->RDF.ChildElements())
        if (IsDescription(description))
            SpellSimplePropertiesAsAttributes(description);
    Bytes xml = compact->Xml.SerializeCompactly();
    // The form is written by hand, so it must read back as what it was written from.
    const std::optional<Document> readBack = Parse(xml);
    if (!readBack || readBack->Xml.SerializeCompactly() != xml)
        throw EInvalidXMPPacket();
    return xml;
}

bool TXMPPacket::RestoreSourceSoftware()
{
    bool restored = false;
    for (const Update& update : updated_) {
        const bool isSoftware = std::ranges::any_of(SoftwareProperties, [&](const auto& software) {
            return NamespaceOf(software.first) == update.NamespaceURI && software.second == update.Name;
        });
        TXMPSchema* schema = FindSchema(update.NamespaceURI);
        TXMPProperty* property = schema ? schema->FindProperty(update.Name) : nullptr;
        if (!isSoftware || !property || property->GetKind() != TXMPValueKind::vkSimple)
            continue;
        if (update.Added) {
            restored = schema->RemoveProperty(update.Name) || restored;
        } else if (update.Former && property->ReadValue() != *update.Former) {
            property->WriteValue(*update.Former);
            restored = true;
        }
    }
    return restored;
}

std::optional<Bytes> TXMPPacket::SourceWithUpdatedValues(std::size_t maxSize)
{
    if (source_.empty())
        return std::nullopt;
    std::string xml(AsText(source_));
    const std::vector<TXMPSourceProperty> inText = PropertiesInText(xml);

    // Each value goes where the property that the update found stands: the first of its name.
    std::vector<std::pair<const TXMPSourceProperty*, std::string>> values;
    for (const Update& update : updated_) {
        TXMPSchema* schema = FindSchema(update.NamespaceURI);
        TXMPProperty* property = schema ? schema->FindProperty(update.Name) : nullptr;
        const auto at = std::ranges::find_if(inText, [&](const TXMPSourceProperty& candidate) {
            return candidate.Name == update.Name &&
                   EqualsIgnoringCase(candidate.NamespaceURI, update.NamespaceURI);
        });
        if (!property || property->GetKind() != TXMPValueKind::vkSimple)
            return std::nullopt;
        const std::string value = property->ReadValue();
        // A value given back to what was loaded keeps the text's own spelling, a CDATA section too.
        if (update.Former == value)
            continue;
        if (at == inText.end() || !at->Replaceable)
            return std::nullopt;
        values.emplace_back(&*at, at->Quote ? EscapedXmlAttribute(value, at->Quote) : EscapedXmlText(value));
    }
    // From the back, so that the places ahead stay where they are.
    std::ranges::sort(values, std::greater{}, [](const auto& value) { return value.first->Begin; });
    const auto [first, last] = std::ranges::unique(values, {}, [](const auto& value) { return value.first; });
    values.erase(first, last);
    for (const auto& [property, text] : values)
        xml.replace(property->Begin, property->End - property->Begin, text);

    if (xml.size() > maxSize)
        GiveUpPadding(xml, xml.size() - maxSize);
    if (xml.size() > maxSize)
        return std::nullopt;

    // Whatever else changed since loading, or whatever the text holds that the edit missed, shows here.
    TXMPPacket written;
    MemoryStream data(Bytes(xml.begin(), xml.end()));
    if (!written.TryLoadFromStream(data) || !written.document_ || !document_ ||
        written.document_->Xml.SerializeCompactly() != document_->Xml.SerializeCompactly())
        return std::nullopt;
    return Bytes(xml.begin(), xml.end());
}

TXMPSchema& TXMPPacket::Schemas(int index)
{
    Require(index >= 0 && index < SchemaCount(), "the index of an XMP schema");
    return std::next(schemas_.begin(), index)->second;
}

TXMPSchema* TXMPPacket::FindSchema(std::string_view uri)
{
    const auto found = schemas_.find(ToUpperAscii(uri));
    return found == schemas_.end() ? nullptr : &found->second;
}

TXMPSchema* TXMPPacket::FindSchema(TXMPKnownSchema number)
{
    return FindSchema(NamespaceOf(number));
}

TXMPSchema& TXMPPacket::GetSchema(TXMPKnownSchema number)
{
    return GetOrAddSchema(std::nullopt, NamespaceOf(number));
}

TXMPSchema& TXMPPacket::GetOrAddSchema(std::optional<XmlNode> description, std::string_view uri)
{
    XmlNode rdf = NeedDocument().RDF;
    if (TXMPSchema* schema = FindSchema(uri))
        return *schema;

    XmlNode element = description ? *description : rdf.AppendElement(RDFNamespace, DescriptionName);
    if (!description || !IsEmpty()) {
        // Having nothing to say is no reason to wipe out what the element says.
        const std::string about = GetAboutValue();
        const std::optional<std::string> former = element.Attribute(RDFNamespace, "about");
        if (!former || (!about.empty() && about != *former))
            element.SetAttribute(description ? element.NamespaceUri() : RDFNamespace, "rdf:about", about);
    }
    return schemas_.try_emplace(ToUpperAscii(uri), UpdatePolicy, uri, element).first->second;
}

std::string TXMPPacket::GetAboutValue() const
{
    for (const auto& [uri, schema] : schemas_)
        if (!schema.About().empty())
            return schema.About();
    return AboutValue;
}

void TXMPPacket::RemoveProperty(TXMPKnownSchema number, std::string_view name)
{
    if (TXMPSchema* schema = FindSchema(number))
        schema->RemoveProperty(name);
}

void TXMPPacket::RemoveProperties(TXMPKnownSchema number, std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
        RemoveProperty(number, name);
}

TXMPProperty* TXMPPacket::PropertyToUpdate(TXMPUpdatePolicy policy, TXMPKnownSchema number,
                                           std::string_view name)
{
    if (policy == TXMPUpdatePolicy::Remove) {
        RemoveProperty(number, name);
        return nullptr;
    }
    TXMPSchema* schema = FindSchema(number);
    TXMPProperty* property = schema ? schema->FindProperty(name) : nullptr;
    if (!property && policy == TXMPUpdatePolicy::AddOrUpdate)
        return &GetSchema(number).AddProperty(name);
    return property;
}

void TXMPPacket::ApplyPropertyUpdate(TXMPUpdatePolicy policy, TXMPKnownSchema number, std::string_view value,
                                     TXMPValueKind kind, std::string_view name)
{
    TXMPSchema* schema = FindSchema(number);
    const bool existed = schema && schema->FindProperty(name);
    if (TXMPProperty* property =
            PropertyToUpdate(value.empty() ? TXMPUpdatePolicy::Remove : policy, number, name)) {
        std::optional<std::string> former;
        if (existed && property->GetKind() == TXMPValueKind::vkSimple)
            former = property->ReadValue();
        property->SetKind(kind);
        property->WriteValue(WithoutTrailingBlanks(value));
        const std::string_view uri = NamespaceOf(number);
        if (std::ranges::none_of(updated_, [&](const Update& update) {
                return update.NamespaceURI == uri && update.Name == name;
            }))
            updated_.push_back({std::string(uri), std::string(name), !existed, std::move(former)});
    }
}

void TXMPPacket::UpdateProperty(TXMPKnownSchema number, std::string_view name, std::string_view value,
                                TXMPValueKind kind)
{
    ApplyPropertyUpdate(UpdatePolicy, number, value, kind, name);

    // Some programs spell the TIFF properties in lower case. Such a twin is kept in step, never added.
    const bool startsInLowerCase = !name.empty() && ToUpperAscii(name.front()) != name.front();
    if (number == TXMPKnownSchema::TIFF && kind == TXMPValueKind::vkSimple && !startsInLowerCase) {
        const bool adds = UpdatePolicy == TXMPUpdatePolicy::AddOrUpdate;
        ApplyPropertyUpdate(adds ? TXMPUpdatePolicy::UpdateExisting : UpdatePolicy, number, value, kind,
                            ToLowerAscii(name));
    }
}

void TXMPPacket::UpdateIntegerProperty(TXMPKnownSchema number, std::string_view name, std::int64_t value)
{
    UpdateProperty(number, name, std::to_string(value));
}

void TXMPPacket::UpdateDateProperty(TXMPKnownSchema number, std::string_view name,
                                    std::optional<TDateTime> value, bool applyLocalOffset)
{
    if (!value)
        return RemoveProperty(number, name);
    const DateTimeFields at = FieldsOf(*value);
    UpdateProperty(number, name,
                   fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", at.Year, at.Month, at.Day,
                               at.Hour, at.Minute, at.Second, at.Millisecond,
                               applyLocalOffset ? LocalOffsetText() : "Z"));
}

} // namespace metadata
