// A namespace-aware document model over libxml2, fit for XML from strangers. Texts are UTF-8.
#pragma once

#include "platform/base/Bytes.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EXmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Refers to a node that its document owns, until the node or one of its ancestors is removed.
class XmlNode {
public:
    bool operator==(const XmlNode&) const = default;

    bool IsElement() const;
    bool IsText() const;
    bool IsAttribute() const;
    /// An attribute's parent is its element.
    XmlNode Parent() const;
    std::vector<XmlNode> Children() const;
    std::vector<XmlNode> ChildElements() const;
    /// An element's attributes, without its namespace declarations.
    std::vector<XmlNode> Attributes() const;
    bool DeclaresNamespaces() const;

    std::string_view LocalName() const;
    std::string_view Prefix() const;
    std::string QualifiedName() const;
    std::string_view NamespaceUri() const;

    /// For an element, all the text inside it; for an attribute, its value.
    std::string Text() const;
    /// Replaces the whole content, or an attribute's value. Characters that XML cannot hold are left out.
    void SetText(std::string_view text);

    /// An empty `uri` asks for an attribute without a namespace.
    std::optional<std::string> Attribute(std::string_view uri, std::string_view localName) const;
    void SetAttribute(std::string_view uri, std::string_view qualifiedName, std::string_view value);
    void RemoveAttributesOutside(std::string_view keptUri);

    /// Does nothing where the prefix stands for another namespace, since names below may rely on it.
    void DeclareNamespace(std::string_view prefix, std::string_view uri);

    /// Declares the name's prefix where that is needed. An invalid name is an EXmlError.
    XmlNode AppendElement(std::string_view uri, std::string_view qualifiedName);
    XmlNode AppendText(std::string_view text);
    /// Destroys the node with everything in it.
    void Remove();

    /// The namespace of `xml:lang`, which needs no declaration.
    static constexpr std::string_view XmlNamespace = "http://www.w3.org/XML/1998/namespace";

private:
    friend class XmlDocument;
    explicit XmlNode(void* node) : node_(node) {}

    void* node_;
};

/// `text` as the content of an element: "&" and "<" escaped, and ">" behind "]]". A carriage
/// return is a reference, since reading would make it a line feed.
std::string EscapedXmlText(std::string_view text);
/// `value` between two `quote`s: "&", "<", ">" and the quote escaped, and tabs and line breaks as
/// references, since reading would make them blanks.
std::string EscapedXmlAttribute(std::string_view value, char quote);

class XmlDocument {
public:
    /// Gives nothing, and prints nothing, for data that are not well-formed. A document type is
    /// refused too: without one there are no entities to expand and nothing to fetch. White space
    /// between elements is dropped.
    static std::optional<XmlDocument> Parse(ByteView xml);

    XmlNode Root() const;
    /// As UTF-8, without an XML declaration, and with a line break behind each node at the top level.
    Bytes Serialize() const;
    /// Without those line breaks, and with the escapes of `EscapedXmlText` and `EscapedXmlAttribute`
    /// only: every other character stands as it is, and each attribute takes the quote that its
    /// value holds less often.
    Bytes SerializeCompactly() const;

private:
    explicit XmlDocument(void* document);

    std::unique_ptr<void, void (*)(void*)> document_;
};

} // namespace platform
