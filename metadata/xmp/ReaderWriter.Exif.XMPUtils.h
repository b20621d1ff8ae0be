#pragma once

#include "metadata/DateTime.h"
#include "metadata/xmp/XMPSchema.h"
#include "platform/base/Stream.h"

#include <initializer_list>
#include <map>

namespace metadata {

/// An XMP packet. Schemas and properties are views of its document, so whatever they do not
/// understand survives a load and a save. Texts are UTF-8.
class TXMPPacket {
public:
    TXMPPacket() = default;
    TXMPPacket(const TXMPPacket&) = delete;
    TXMPPacket& operator=(const TXMPPacket&) = delete;

    void Clear();
    /// Whether there is no schema.
    bool IsEmpty() const { return schemas_.empty(); }
    /// Whether leaving the packet out of a file could lose something.
    bool HasContent() const { return loaded_ || !IsEmpty(); }

    /// Reads from the position to the end. After a failure the packet is empty.
    bool TryLoadFromStream(platform::Stream& stream);
    /// Throws EInvalidXMPPacket where `TryLoadFromStream` fails.
    void LoadFromStream(platform::Stream& stream);
    void SaveToStream(platform::Stream& stream);
    /// Where the saved form would take more than `maxSize` bytes, the packet is written compactly
    /// instead: without white space between its nodes or padding behind them, with no more escapes
    /// than XML needs, and with its simple properties as attributes where that is shorter. Where
    /// that is too large too, a loaded packet is written in its own text, with the values that
    /// updates wrote put into it, as far as its padding allows; but only when that reads back as
    /// this packet. Where neither fits, the Software values that updates wrote give way to those
    /// that were loaded, in the packet too, and both are tried again. Otherwise the compact form is
    /// written, larger as it is.
    void SaveToStream(platform::Stream& stream, std::size_t maxSize);

    int SchemaCount() const { return static_cast<int>(schemas_.size()); }
    /// In the order of their namespaces.
    TXMPSchema& Schemas(int index);
    TXMPSchema* FindSchema(std::string_view uri);
    TXMPSchema* FindSchema(TXMPKnownSchema number);
    TXMPSchema& GetSchema(TXMPKnownSchema number);
    /// Without a `description`, a new schema gets an rdf:Description element of its own.
    TXMPSchema& GetOrAddSchema(std::optional<platform::XmlNode> description, std::string_view uri);
    /// What a new rdf:Description is about.
    std::string GetAboutValue() const;

    void RemoveProperty(TXMPKnownSchema number, std::string_view name);
    void RemoveProperties(TXMPKnownSchema number, std::initializer_list<std::string_view> names);

    /// The property that an update under the policy is to write, if any. The policy to remove is
    /// carried out here.
    TXMPProperty* PropertyToUpdate(TXMPUpdatePolicy policy, TXMPKnownSchema number, std::string_view name);
    /// An empty value removes the property under every policy.
    void ApplyPropertyUpdate(TXMPUpdatePolicy policy, TXMPKnownSchema number, std::string_view value,
                             TXMPValueKind kind, std::string_view name);
    void UpdateProperty(TXMPKnownSchema number, std::string_view name, std::string_view value,
                        TXMPValueKind kind = TXMPValueKind::vkSimple);
    void UpdateIntegerProperty(TXMPKnownSchema number, std::string_view name, std::int64_t value);
    void UpdateDateProperty(TXMPKnownSchema number, std::string_view name, std::optional<TDateTime> value,
                            bool applyLocalOffset = false);

    std::string AboutValue;
    TXMPUpdatePolicy UpdatePolicy = TXMPUpdatePolicy::AddOrUpdate;
    /// Whether the saved form starts with the signature of an XMP segment. Loading sets it.
    bool WriteSegmentHeader = false;

private:
    struct Document {
        platform::XmlDocument Xml;
        platform::XmlNode RDF;
    };

    static std::optional<Document> Parse(platform::ByteView xml);
    Document& NeedDocument();
    /// Without white space, with simple properties as attributes where that is shorter.
    platform::Bytes CompactForm();
    /// The loaded text with the updated values in it, within `maxSize` bytes; none where that cannot
    /// be done safely.
    std::optional<platform::Bytes> SourceWithUpdatedValues(std::size_t maxSize);
    /// Puts back the values that updates wrote over the loaded ones in the properties that carry
    /// the Software tag; whether any changed.
    bool RestoreSourceSoftware();

    std::optional<Document> document_;
    std::map<std::string, TXMPSchema> schemas_; ///< By namespace, in upper case.
    bool loaded_ = false;
    platform::Bytes source_; ///< What was loaded, behind the signature.
    struct Update {
        std::string NamespaceURI;
        std::string Name;
        bool Added;
        /// The simple value that was loaded, if there was one.
        std::optional<std::string> Former;
    };
    /// Each simple property that an update wrote, once.
    std::vector<Update> updated_;
};

} // namespace metadata
