/*
 * Converts between system names such as "$__len$" and the inline objects they stand for inside a
 * definition. Each component kind reads a name with forName(), gives it back with name() and finds
 * the object below a holder with select(). VobInlineIdImpl joins one component to a scope
 * identifier: it resolves the scope first and hands the result to the component, so chained names
 * resolve from the outside in. A lookup that finds nothing raises an error through
 * unknownInline(), so a component's select() does not return null.
 */
#include "vobmf/inline_id.h"

#include "mf_raise.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/object_impl.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "vobmf/xml_doc_def.h"

#include <utility>

namespace {

// Being noreturn, this lets each component's select() end without a return statement. A null
// holder is reported under the null identifier.
[[noreturn]] void unknownInline(VobObjectImpl* holder, const std::u16string& name) {
  const VobId context = holder ? holder->id() : VobId::null();
  VOBMF_RAISE(VOBRC_UNKNOWN_OBJECT, VobCoreErrorMsg::inlineObjUnknown(context, name));
}

}  // namespace

// Syntax-object slots.

const char16_t* VobSyntaxObjectInlineIdImpl::inlineName(int32_t kind) {
  // The index is the kind number that select() compares with the VOBMF_SOTYPE_ constants, so the
  // entries must keep the order of those constants. A new entry also needs the bound 7 raised here
  // and in forName().
  static const char16_t* const names[] = {u"",          u"$__tag$", u"$__suffix$", u"$__escape$",
                                          u"$__delim$", u"$__len$", u"$__pad$"};
  return kind >= 0 && kind < 7 ? names[kind] : u"";
}

VobSyntaxObjectInlineIdImpl VobSyntaxObjectInlineIdImpl::forName(const std::u16string& name) {
  // Starts at 1 because entry 0 is the empty text, which would otherwise match an empty name.
  // "$__len$" matches at kind 5.
  for (int32_t kind = 1; kind < 7; ++kind)
    if (name == inlineName(kind)) return VobSyntaxObjectInlineIdImpl(kind);
  return VobSyntaxObjectInlineIdImpl();
}

// Kind and name must change together: select() decides by m_type, while name() returns m_name.
void VobSyntaxObjectInlineIdImpl::setType(int32_t kind) {
  m_type = kind;
  m_name = inlineName(kind);
}

std::unique_ptr<VobInlineComponent> VobSyntaxObjectInlineIdImpl::clone() const {
  return std::make_unique<VobSyntaxObjectInlineIdImpl>(*this);
}

std::u16string VobSyntaxObjectInlineIdImpl::name() const {
  VOBMF_CHECK(m_type != 0, "Internal error: m_type != VOBMF_SOTYPE_UNKNOWN");
  return m_name;
}

const VobDomain& VobSyntaxObjectInlineIdImpl::domain() const {
  return VobDataDefDomain::getInstance();
}

VobObjectImpl* VobSyntaxObjectInlineIdImpl::select(VobObjectImpl* holder) const {
  // Taken before the holder is examined, so a component without a kind fails the check in name()
  // first; the text also serves the error below.
  const std::u16string inlineName = name();
  const VobRawDefImpl::SyntaxHolder* slot = nullptr;
  if (holder) {
    if (auto* group = vobPtrCast<VobGroupDefImpl>(holder)) {
      // The non-const delimiter() returns a VobSyntaxObjectSlot, so as_const picks the overload
      // that gives the SyntaxHolder.
      if (m_type == VOBMF_SOTYPE_DELIMITER) slot = &std::as_const(*group).delimiter();
    } else if (auto* primitive = vobPtrCast<VobPrimitiveDefImpl>(holder)) {
      const VobPrimitiveDefImpl& def = *primitive;
      if (m_type == VOBMF_SOTYPE_LENGTH) slot = &def.length();
      if (m_type == VOBMF_SOTYPE_PAD) slot = &def.pad();
    }
    // Not part of the chain above: a group is also a VobRawDefImpl, so it can supply its delimiter
    // there and its tag, suffix or escape here.
    if (auto* raw = vobPtrCast<VobRawDefImpl>(holder)) {
      const VobRawDefImpl& def = *raw;
      if (m_type == VOBMF_SOTYPE_TAG) slot = &def.tag();
      if (m_type == VOBMF_SOTYPE_SUFFIX) slot = &def.suffix();
      if (m_type == VOBMF_SOTYPE_ESCAPE) slot = &def.escape();
    }
  }
  // The slot's state is not looked at: an unset slot holds no reference.
  if (slot && slot->value().type() == VobSyntaxObjectScope::PRIMITIVE_REF &&
      slot->value().primitiveRef().isInline())
    return &slot->value().primitiveRef().inlineObj()->impl();
  // Reached for a null holder, a kind the holder's class does not offer, and a slot that holds no
  // inline primitive.
  unknownInline(holder, inlineName);
}

// Group items.

VobGroupItemInlineIdImpl VobGroupItemInlineIdImpl::forName(const std::u16string& name) {
  static const std::u16string prefix = u"$__item";
  // A name shorter than the prefix compares unequal, so it is refused here as well.
  if (name.compare(0, prefix.size(), prefix) != 0) return VobGroupItemInlineIdImpl();
  size_t at = prefix.size();
  while (at < name.size() && (name[at] == u' ' || (name[at] >= u'\t' && name[at] <= u'\r'))) ++at;
  // 64 bits keep the next step from wrapping before the range test: 4294967294 is accepted, while
  // 4294967295 equals kNone and is refused.
  uint64_t value = 0;
  size_t digits = 0;
  for (; at < name.size() && name[at] >= u'0' && name[at] <= u'9'; ++at, ++digits) {
    value = value * 10 + (name[at] - u'0');
    // A position past the unsigned 32-bit range names no item.
    if (value >= kNone) return VobGroupItemInlineIdImpl();
  }
  // Without this test "$__item$" would be read as item 0.
  if (digits == 0) return VobGroupItemInlineIdImpl();
  return VobGroupItemInlineIdImpl(static_cast<uint32_t>(value));
}

std::unique_ptr<VobInlineComponent> VobGroupItemInlineIdImpl::clone() const {
  return std::make_unique<VobGroupItemInlineIdImpl>(*this);
}

std::u16string VobGroupItemInlineIdImpl::name() const {
  VOBMF_CHECK(m_index != kNone, "Internal error: m_index != VOBUINT32_MAX");
  std::u16string digits;
  // Decimal digits are ASCII, so each char widens directly; index 12 gives "$__item12$".
  for (const char c : std::to_string(m_index)) digits.push_back(static_cast<char16_t>(c));
  return u"$__item" + digits + u"$";
}

const VobDomain& VobGroupItemInlineIdImpl::domain() const {
  return VobDataDefDomain::getInstance();
}

VobObjectImpl* VobGroupItemInlineIdImpl::select(VobObjectImpl* holder) const {
  const std::u16string inlineName = name();
  auto* group = holder ? vobPtrCast<VobGroupDefImpl>(holder) : nullptr;
  // Testing the index first makes a position past the end an unknown inline object instead of the
  // index error of itemAt(). Positions count from 0.
  if (group && m_index < group->numItems()) {
    const VobDataDefRef& ref = std::as_const(*group).itemAt(m_index).definition().value();
    if (ref.isInline()) return &ref.inlineObj()->impl();
  }
  unknownInline(holder, inlineName);
}

// XML entities of XML document definitions.

namespace {
constexpr const char16_t* kExternalDtdName = u"$__externalDtd$";
}

VobXmlEntityInlineIdImpl VobXmlEntityInlineIdImpl::forName(const std::u16string& name) {
  return VobXmlEntityInlineIdImpl(name == kExternalDtdName ? VOBMF_XETYPE_EXTERNAL_DTD
                                                           : VOBMF_XETYPE_UNKNOWN);
}

// Sets type and text together, since name() checks the one and returns the other.
void VobXmlEntityInlineIdImpl::setType(VobXmlEntityType type) {
  m_type = type;
  m_name = type == VOBMF_XETYPE_EXTERNAL_DTD ? kExternalDtdName : u"";
}

std::unique_ptr<VobInlineComponent> VobXmlEntityInlineIdImpl::clone() const {
  return std::make_unique<VobXmlEntityInlineIdImpl>(*this);
}

std::u16string VobXmlEntityInlineIdImpl::name() const {
  VOBMF_CHECK(m_type != VOBMF_XETYPE_UNKNOWN, "Internal error: m_type != VOBMF_XETYPE_UNKNOWN");
  return m_name;
}

const VobDomain& VobXmlEntityInlineIdImpl::domain() const {
  // The external DTD is an XML entity, so its identifier belongs to this domain although its
  // holder is a message format.
  return VobXmlEntityDomain::getInstance();
}

VobObjectImpl* VobXmlEntityInlineIdImpl::select(VobObjectImpl* holder) const {
  const std::u16string inlineName = name();
  auto* doc = holder ? vobPtrCast<VobXmlDocDefImpl>(holder) : nullptr;
  if (doc) {
    const VobTypeHolder<VobXmlEntityRef>& dtd = std::as_const(*doc).externalDtd();
    if (dtd.hasValue() && dtd.value().isInline()) return &dtd.value().inlineObj()->impl();
  }
  unknownInline(holder, inlineName);
}

// The inline identifier.

VobInlineIdImpl::VobInlineIdImpl(std::unique_ptr<VobInlineComponent> component)
    : m_component(std::move(component)), m_name(m_component->name()) {}

// The component is held by unique_ptr, so a copy needs its own clone.
VobInlineIdImpl::VobInlineIdImpl(const VobInlineIdImpl& other)
    : VobBaseIdImpl(other), m_component(other.m_component->clone()), m_name(other.m_name) {}

// Clones the argument, which stays the caller's. The constructor asks the component for its name,
// so one without a kind fails before an identifier exists.
VobId VobInlineIdImpl::create(const VobInlineComponent& component) {
  return wrap(new VobInlineIdImpl(component.clone()));
}

const VobDomain& VobInlineIdImpl::domain() const { return m_component->domain(); }

// The name follows from the component, so every attempt to rename is refused.
void VobInlineIdImpl::setName(const std::u16string& name) {
  VOBMF_RAISE(VOBRC_INTERNAL_ERROR, VobCoreErrorMsg::attemptSetInlineId(toString(), name));
}

// An inline object has no entry of its own; it lies in the entry of its scope.
std::u16string VobInlineIdImpl::entryDn() const { return scope().entryDn(); }

VobId VobInlineIdImpl::getContext() const {
  return scope().isNull() ? VobBaseIdImpl::getContext() : scope().context();
}

VobIdImpl* VobInlineIdImpl::clone() const { return new VobInlineIdImpl(*this); }

// For "a.$__item1$.$__pad$" the scope "a.$__item1$" is resolved first, and the pad slot is then
// looked up in the object found. A null holder is left to the component to report.
VobObjectImpl* VobInlineIdImpl::select(VobObjectImpl* owner) const {
  VobObjectImpl* holder = get(scope())->select(owner);
  return m_component->select(holder);
}
