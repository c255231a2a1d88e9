/*
 * Handles the code page and the tag, escape and suffix references common to raw definitions. A
 * code page name is held as a syntax object together with a flag telling whether it is the
 * process's own. That native name is looked up from the locale and kept in a pool for later calls.
 */
#include "vobmf/raw_def.h"

#include <ostream>

#include "cwo/nls1.h"
#include "vobutil/code_page.h"
#include "vobutil/pool_ctrl.h"

VOB_RTTI_DEFINE(VobRawDefImpl, VobDataDefImpl)

namespace {
// The locale text item that names the code page.
constexpr int32_t kCodePageNameItem = 10;
}  // namespace

std::string VobByteOrder::print() const {
  return m_type == BIG_ENDIAN_ORDER ? "BIG_ENDIAN" : "LITTLE_ENDIAN";
}

std::ostream& operator<<(std::ostream& os, const VobByteOrder& order) {
  return os << order.print();
}

std::ostream& operator<<(std::ostream& os, const VobCodepage& codepage) {
  return os << codepage.print();
}

void VobCodepage::setNative() {
  m_name = VobSyntaxObject(VobSyntaxObjectImpl(getNative()));
  // The flag tells a native code page from an explicit one: setName with the same text stores an
  // equal name but clears it.
  m_native = true;
}

void VobCodepage::setName(const std::u16string& name) {
  m_name = VobSyntaxObject(VobSyntaxObjectImpl(name));
  m_native = false;
}

void VobCodepage::set(const VobSyntaxObject& name) {
  m_name = name;
  m_native = false;
}

std::u16string VobCodepage::getName() const {
  // Read without the kind check: any kind but an item reference has a value.
  return m_name.type() == VobSyntaxObjectScope::ITEM_REF ? std::u16string()
                                                         : m_name.value().value();
}

std::u16string VobCodepage::getNative() {
  static VobPoolCtrl ctrl;
  static VobPoolCtrlList list;
  // Allocated and never deleted, so the lock remains usable while other static objects are being
  // destroyed.
  static VobMutex* const mutex = new VobMutex;
  return vobPoolGet<std::u16string>(ctrl, *mutex, list, [] {
    VobAutoBuffer<char16_t> name =
        vobNlsGetLocaleTextInfoU(NLS1_PrivateFunction_GetProcessLocale(), kCodePageNameItem);
    return new std::u16string(name.str());
  });
}

VobRawDefImpl::VobRawDefImpl() = default;

VobRawDefImpl::VobRawDefImpl(const VobRawDefImpl& other) = default;

void VobRawDefImpl::appendRefs(std::vector<VobRefImpl*>& refs, VobSyntaxObjectSlot& slot) {
  // An unset slot adds nothing, so callers can pass their slots without testing them.
  if (!slot.hasValue()) return;
  // The slot's own copy of the syntax object holds the reference.
  const_cast<VobSyntaxObject&>(slot.value()).impl().getRefs(refs);
}

std::vector<VobRefImpl*> VobRawDefImpl::getRefs() {
  std::vector<VobRefImpl*> refs = VobDataDefImpl::getRefs();
  appendRefs(refs, m_tag);
  appendRefs(refs, m_escape);
  appendRefs(refs, m_suffix);
  return refs;
}
