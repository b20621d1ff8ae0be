/*
 * Holds the properties of one namespace as views of elements in the XML document, so adding or
 * removing a property changes the document as well. Elements already there are registered in
 * properties_; a new one is first appended to the description element and then registered the same
 * way. Naming a new element takes a prefix, which comes from the table of known schemas or, when
 * none is set, from the first element registered.
 */
#include "metadata/xmp/XMPSchema.h"

#include "metadata/ReaderWriter.Exif.Consts.h"
#include "platform/base/Checked.h"
#include "platform/base/Text.h"

#include <fmt/core.h>

namespace metadata {

using namespace platform;

namespace {

std::string AboutOf(XmlNode description)
{
    // An empty rdf:about counts as absent, so the unqualified about attribute is tried next.
    const std::string about = description.Attribute(RDFNamespace, "about").value_or("");
    return about.empty() ? description.Attribute("", "about").value_or("") : about;
}

} // namespace

TXMPSchema::TXMPSchema(const TXMPUpdatePolicy& policy, std::string_view uri, XmlNode description)
    : policy_(policy), uri_(uri), about_(AboutOf(description)), description_(description)
{
    Require(!uri.empty(), "an XMP schema has a namespace");
    const auto* known = std::ranges::find_if(KnownXMPSchemas, [&](const TXMPKnownSchemaInfo& info) {
        return EqualsIgnoringCase(info.NamespaceURI, uri);
    });
    // A namespace outside the table keeps the number Unknown and an empty prefix.
    if (known != KnownXMPSchemas.end()) {
        number_ = known->Number;
        PreferredPrefix = known->PreferredPrefix;
        description_.DeclareNamespace(PreferredPrefix, uri);
    }
}

TXMPProperty* TXMPSchema::FindProperty(std::string_view name)
{
    const auto found = std::ranges::find(properties_, name, &TXMPProperty::GetName);
    return found == properties_.end() ? nullptr : &*found;
}

TXMPProperty& TXMPSchema::AddExistingProperty(XmlNode element)
{
    if (PreferredPrefix.empty())
        PreferredPrefix = element.Prefix();
    // The list never moves its entries, so the returned reference outlives later additions.
    return properties_.emplace_back(policy_, element, nullptr);
}

TXMPProperty& TXMPSchema::AddProperty(std::string_view name)
{
    if (PreferredPrefix.empty())
        throw EInvalidXMPOperation(
            "The schema's PreferredPrefix property must be set before a new item can be added");
    return AddExistingProperty(description_.AppendElement(uri_, fmt::format("{}:{}", PreferredPrefix, name)));
}

bool TXMPSchema::RemoveProperty(std::string_view name)
{
    return TXMPProperty::RemoveNamed(properties_, name);
}

} // namespace metadata
