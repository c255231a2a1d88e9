#include "zemphf/zem_access.h"

#include "zemdata/object.h"

void ZemFieldAccess::setNumber(const ZemField& field, const ZemStr& digits) {
  field.setNumber(digits);
}

ZemStr ZemFieldAccess::getNumber(const ZemField& field) { return field.getNumber(); }

ZemMessage ZemMessageAccess::fromObject(const ZemDcObjectRef& object) { return ZemMessage(object); }
