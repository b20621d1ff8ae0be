#pragma once

#include "metadata/xmp/XMPNamespaces.h"
#include "metadata/xmp/XMPProperty.h"

namespace metadata {

/// The properties of one namespace, from however many rdf:Description elements they come.
class TXMPSchema {
public:
    /// New properties go into `description`. `policy` is the packet's.
    TXMPSchema(const TXMPUpdatePolicy& policy, std::string_view uri, platform::XmlNode description);
    TXMPSchema(const TXMPSchema&) = delete;
    TXMPSchema& operator=(const TXMPSchema&) = delete;

    TXMPKnownSchema Number() const { return number_; }
    const std::string& NamespaceURI() const { return uri_; }
    /// The rdf:about value of the schema's element; empty without one.
    const std::string& About() const { return about_; }

    int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
    TXMPProperty& GetProperty(int index) { return TXMPProperty::At(properties_, index); }
    auto begin() { return properties_.begin(); }
    auto end() { return properties_.end(); }

    TXMPProperty* FindProperty(std::string_view name);
    TXMPProperty& AddExistingProperty(platform::XmlNode element);
    TXMPProperty& AddProperty(std::string_view name);
    bool RemoveProperty(std::string_view name);

    std::string PreferredPrefix;

private:
    const TXMPUpdatePolicy& policy_;
    TXMPKnownSchema number_ = TXMPKnownSchema::Unknown;
    std::string uri_;
    std::string about_;
    platform::XmlNode description_;
    TXMPPropertyList properties_;
};

} // namespace metadata
