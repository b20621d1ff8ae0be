#pragma once

#include "platform/base/Xml.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

namespace metadata {

enum class TXMPValueKind : std::uint8_t { vkSimple, vkStructure, vkAlternative, vkBag, vkSequence };

enum class TXMPUpdatePolicy : std::uint8_t { AddOrUpdate, UpdateExisting, Remove };

class TXMPProperty;

/// The properties of a schema, or the members or items of a property, in document order. A
/// property keeps its address until it is removed.
using TXMPPropertyList = std::list<TXMPProperty>;

/// A typed view of one property element; every edit goes straight into the document. An operation
/// that does not suit the property's kind is an EInvalidXMPOperation.
class TXMPProperty {
public:
    /// `policy` is the packet's, and is followed as it changes.
    TXMPProperty(const TXMPUpdatePolicy& policy, platform::XmlNode element, const TXMPProperty* parent);
    TXMPProperty(const TXMPProperty&) = delete;
    TXMPProperty& operator=(const TXMPProperty&) = delete;

    /// An item of an alternative is named by its language; one of a bag or sequence has no name.
    std::string GetName() const;

    TXMPValueKind GetKind() const { return kind_; }
    /// Sub-properties pass from one container to another. A container's text becomes a simple
    /// value, but a simple value is dropped.
    void SetKind(TXMPValueKind kind);
    bool SupportsSubProperties() const { return kind_ != TXMPValueKind::vkSimple; }

    /// An alternative's value is its default item, which reading creates if need be. The items of a
    /// bag or sequence are joined with commas, and split at commas and semicolons.
    std::string ReadValue(std::string_view defaultValue = {});
    void WriteValue(std::string_view text);

    int GetSubPropertyCount();
    void SetSubPropertyCount(int count);
    TXMPProperty& GetSubProperty(int index);
    auto begin() { return LoadSubProperties().begin(); }
    auto end() { return LoadSubProperties().end(); }

    TXMPProperty* FindSubProperty(std::string_view name);
    TXMPProperty& AddSubProperty(std::string_view name);
    TXMPProperty& GetNamedSubProperty(std::string_view name);
    bool RemoveSubProperty(std::string_view name);

    /// These follow the packet's update policy. An empty value removes the sub-property.
    void UpdateSubProperty(std::string_view name, TXMPValueKind kind, std::string_view value);
    void UpdateIntegerSubProperty(std::string_view name, std::int64_t value);
    void UpdateBooleanSubProperty(std::string_view name, bool value);

    static TXMPProperty& At(TXMPPropertyList& list, int index);
    /// Takes the first property of that name out of the list and out of the document.
    static bool RemoveNamed(TXMPPropertyList& list, std::string_view name);

private:
    void WorkOutKind();
    bool IsArrayItem() const;
    TXMPPropertyList& LoadSubProperties();
    void RequireSubProperties() const;
    TXMPProperty& AppendSubProperty(std::string_view name);
    void ResetTo(TXMPValueKind kind);
    std::string JoinItems(std::string_view defaultValue);
    void SplitIntoItems(std::string_view text);

    const TXMPUpdatePolicy& policy_;
    platform::XmlNode element_;
    const TXMPProperty* parent_;
    TXMPValueKind kind_ = TXMPValueKind::vkSimple;
    /// The text of a simple property, or the element that holds the sub-properties.
    std::optional<platform::XmlNode> valueNode_;
    TXMPPropertyList subProperties_;
    bool subPropertiesLoaded_ = false;
};

} // namespace metadata
