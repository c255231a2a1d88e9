/*
 * Models a value that may be a character or binary literal, a reference to a primitive definition,
 * or a reference to a group item. The kind is fixed by the constructor, and the accessors raise an
 * error when asked for a part that the kind does not have. A slot holds one such object for a
 * definition and names any inline primitive placed in it. That id depends on the slot's kind, not
 * on the primitive.
 */
#include "vobmf/syntax_object.h"

#include <ostream>

#include "mf_raise.h"
#include "vobmf/inline_id.h"
#include "vobutil/xlat.h"

namespace {

constexpr VobXlatEntry kTypeTexts[] = {{VobSyntaxObjectScope::CHARACTER, "VALUE"},
                                       {VobSyntaxObjectScope::BINARY, "BINARY"},
                                       {VobSyntaxObjectScope::PRIMITIVE_REF, "PRIMITIVE_REF"},
                                       {VobSyntaxObjectScope::ITEM_REF, "ITEM_REF"},
                                       {0, nullptr}};

void requireKind(bool holds, const char* condition) {
  if (!holds) VOBMF_RAISE(VOBRC_API_ERROR, std::string("Precondition failed: ") + condition);
}

}  // namespace

std::string vobPrint(VobSyntaxObjectScope::Type type) { return kTypeTexts[0].print(type); }

VobSyntaxObjectImpl::VobSyntaxObjectImpl(const VobPrimitiveDefRef& ref)
    : m_type(VobSyntaxObjectScope::PRIMITIVE_REF), m_primitiveRef(ref) {}

// The value accompanies the reference, and value() may be read for this kind too.
VobSyntaxObjectImpl::VobSyntaxObjectImpl(const VobPrimitiveDefRef& ref, const std::u16string& value)
    : m_type(VobSyntaxObjectScope::PRIMITIVE_REF), m_primitiveRef(ref), m_value(value) {}

VobSyntaxObjectImpl::VobSyntaxObjectImpl(const VobGroupItemRef& ref)
    : m_type(VobSyntaxObjectScope::ITEM_REF), m_itemRef(ref) {}

VobSyntaxObjectImpl::VobSyntaxObjectImpl(const std::u16string& text)
    : m_type(VobSyntaxObjectScope::CHARACTER), m_value(text) {}

// The text must be non-null and end in a zero unit, because its length is found by scanning.
VobSyntaxObjectImpl::VobSyntaxObjectImpl(const char16_t* text)
    : VobSyntaxObjectImpl(std::u16string(text)) {}

VobSyntaxObjectImpl::VobSyntaxObjectImpl(const std::u16string& text, Type type)
    : m_type(type), m_value(text) {
  // Reference kinds are refused, since this constructor has no reference to store for them.
  requireKind(type == VobSyntaxObjectScope::BINARY || type == VobSyntaxObjectScope::CHARACTER,
              "m_type == BINARY || m_type == CHARACTER");
}

VobSyntaxObjectImpl::VobSyntaxObjectImpl(const char16_t* text, Type type)
    : VobSyntaxObjectImpl(std::u16string(text), type) {}

const VobPrimitiveDefRef& VobSyntaxObjectImpl::primitiveRef() const {
  requireKind(m_type == VobSyntaxObjectScope::PRIMITIVE_REF, "m_type == PRIMITIVE_REF");
  return m_primitiveRef;
}

VobPrimitiveDefRef& VobSyntaxObjectImpl::primitiveRef() {
  requireKind(m_type == VobSyntaxObjectScope::PRIMITIVE_REF, "m_type == PRIMITIVE_REF");
  return m_primitiveRef;
}

const VobGroupItemRef& VobSyntaxObjectImpl::itemRef() const {
  requireKind(m_type == VobSyntaxObjectScope::ITEM_REF, "m_type == ITEM_REF");
  return m_itemRef;
}

const VobSyntaxObjectImpl::Value& VobSyntaxObjectImpl::value() const {
  // Only item references lack a value; callers with an unknown kind must test type() first, as
  // VobCodepage::getName does.
  requireKind(m_type != VobSyntaxObjectScope::ITEM_REF, "m_type != ITEM_REF");
  return m_value;
}

void VobSyntaxObjectImpl::getRefs(std::vector<VobRefImpl*>& refs) {
  // Item references are not reported, because they point to an item by name and not to a
  // definition.
  if (m_type == VobSyntaxObjectScope::PRIMITIVE_REF) refs.push_back(m_primitiveRef.implPtr());
}

bool VobSyntaxObjectImpl::operator==(const VobSyntaxObjectImpl& other) const {
  // The kind is compared first, so CHARACTER `20` and BINARY `20` differ although their texts
  // match.
  if (m_type != other.m_type) return false;
  if (m_type == VobSyntaxObjectScope::ITEM_REF && m_itemRef != other.m_itemRef) return false;
  if (m_type == VobSyntaxObjectScope::PRIMITIVE_REF && m_primitiveRef != other.m_primitiveRef)
    return false;
  // Equal references are not enough: two references to the same primitive still differ if their
  // values do.
  return m_value.value() == other.m_value.value();
}

std::string VobSyntaxObjectImpl::print() const {
  // The kind appears as its number here; vobPrint gives its text.
  return "m_type(" + std::to_string(m_type) + ") m_value(" + m_value.print() + ") ";
}

std::ostream& operator<<(std::ostream& os, const VobSyntaxObject& object) {
  return os << object.print();
}

VobSyntaxObjectSlot& VobSyntaxObjectSlot::operator=(const VobTypeHolder<VobSyntaxObject>& other) {
  // The assignment comes first so that the steps below work on the object the slot now holds.
  VobTypeHolder<VobSyntaxObject>::operator=(other);
  if (!hasValue()) return *this;
  const VobSyntaxObject& object = value();
  // Must precede primitiveRef(), which raises an error for other kinds.
  if (object.type() != VobSyntaxObjectScope::PRIMITIVE_REF) return *this;
  const VobPrimitiveDefRef& ref = object.primitiveRef();
  if (ref.isInline())
    ref.inlineObj()->impl().setId(VobInlineIdImpl::create(VobSyntaxObjectInlineIdImpl(m_kind)));
  return *this;
}

VobSyntaxObjectSlot& VobSyntaxObjectSlot::operator=(const VobSyntaxObjectImpl& impl) {
  // Going through the other assignment makes sure that an inline primitive is named here as well.
  return *this = VobTypeHolder<VobSyntaxObject>(VobSyntaxObject(impl));
}
