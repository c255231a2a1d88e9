/*
 * Static pass-through functions to ZemField's number text, its implementation's data object, the
 * secret-name test and the construction of a ZemMessage from a data object; they keep no state.
 */
#include "zemphf/zem_access.h"

#include "handles/secret_name.h"
#include "zemdata/object.h"
#include "zemphf/zem_mh_field_iface.h"

void ZemFieldAccess::setNumber(const ZemField& field, const ZemStr& digits) {
  field.setNumber(digits);
}

ZemStr ZemFieldAccess::getNumber(const ZemField& field) { return field.getNumber(); }

bool ZemFieldAccess::holdsSecret(const ZemField& field) noexcept {
  return zemphf::namesSecret(*field.m_impl);
}

bool ZemFieldAccess::namesSecret(std::string_view name) noexcept {
  return zemphf::isSecretName(name);
}

// The reference comes from the implementation, so hold on to a handle while using it.
const ZemDcObjectRef& ZemFieldAccess::getObject(const ZemField& field) {
  return field.m_impl->getObject();
}

ZemMessage ZemMessageAccess::fromObject(const ZemDcObjectRef& object) { return ZemMessage(object); }
