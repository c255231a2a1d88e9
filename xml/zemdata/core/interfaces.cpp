/*
 * Carries out assignment to settable objects and gives the interface classes their casts. A value
 * to be set is converted to a type the target accepts, cloned if it has to move to the target's
 * heap, and then handed to setValue; failures on the way are reported through the return code. A
 * cast answers for its own type id and passes other ids on to its base class, down to ZemDcObject.
 * Two helpers let lookups report a second match and drop errors that merely mean a path did not
 * fit.
 */
#include "zemdata/interfaces.h"

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/complex_type.h"
#include "zemutil/return_codes.h"

// The pointer returned is untyped and points to this class's part of the object, so the caller
// must cast it back to exactly this class.
void* ZemDcCharData::cast(ZemDcTypeId id) {
  return id == ZEMDC_CHARDATA ? this : ZemDcObject::cast(id);
}

void* ZemDcSettable::cast(ZemDcTypeId id) {
  return id == ZEMDC_SETTABLE ? this : ZemDcObject::cast(id);
}

void* ZemDcQueriable::cast(ZemDcTypeId id) {
  return id == ZEMDC_QUERIABLE ? this : ZemDcObject::cast(id);
}

void* ZemDcGroup::cast(ZemDcTypeId id) {
  return id == ZEMDC_GROUP ? this : ZemDcQueriable::cast(id);
}

void* ZemDcUnion::cast(ZemDcTypeId id) { return id == ZEMDC_UNION ? this : ZemDcGroup::cast(id); }

void* ZemDcField::cast(ZemDcTypeId id) {
  return id == ZEMDC_FIELD ? this : ZemDcSettable::cast(id);
}

VobFastHeapRef ZemDcField::createDefaultHeap() const { return VobFastHeap::create(0); }

void ZemDcSettable::set(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  // Setting an empty value means clearing the target; no conversion takes place and rc is not
  // touched.
  if (!value.hasValue()) {
    setNothing();
  } else {
    const ZemDcComplexType& type = getComplexType();
    const VobFastHeapRef& heap = getFastHeap();
    ZemDcObjectRef converted = value->getObjectOfType(rc, type.getCanSetTypes(), options, heap);
    if (rc.isError()) {
      // Copied before rc gets its new code, because the message belongs to rc and is still needed
      // for the new text.
      std::string previous = rc.getMsg() ? rc.getMsg() : "NULL";
      zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
        return VobInsert::subst(
            "Cannot set %s to %s. %s", VobUniInsert(value->getComplexTypeName().toUString()),
            VobUniInsert(getComplexTypeName().toUString()), VobTextInsert(previous));
      });
    } else if (!converted) {
      zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
        return VobInsert::subst("Cannot set %s to %s.",
                                VobUniInsert(value->getComplexTypeName().toUString()),
                                VobUniInsert(getComplexTypeName().toUString()));
      });
    } else {
      // A value on another heap is cloned onto the target's, unless it says it need not be or the
      // options ask for sharing. The heaps are compared by identity.
      if (converted->getFastHeap().get() != heap.get() && converted->shouldBeClonedOnSet() &&
          !(options & ZemDcOptions::SHARE_ON_CLONE))
        converted = converted->clone(heap, options);
      setValue(rc, converted, options | ZemDcOptions::IN_SET);
    }
  }
  // The field layer adds the paths of the target and the source to a
  // failure here (its assignment's addPathErrInfo).
}

void ZemDcSettable::set(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& value,
                        uint32_t options) {
  ZemDcRef<ZemDcSettable> settable(target);
  if (!settable) {
    zemDcSetRc(rc, ZEMRC_READ_ONLY, "");
    return;
  }
  settable->set(rc, value, options);
}

void ZemDcSettable::setNothing(VobRc& rc, const ZemDcObjectRef& target) {
  // Without a target there is nothing to clear, and this is no error.
  if (!target) return;
  ZemDcRef<ZemDcSettable> settable(target);
  if (!settable) {
    zemDcSetRc(rc, ZEMRC_READ_ONLY, "");
    return;
  }
  settable->setNothing();
}

void ZemDcQueriable::checkAmbiguousAndSet(VobRc& rc, ZemDcRef<ZemDcField>& result,
                                          const ZemDcRef<ZemDcField>& found) {
  // The first match stays in result; a second one just sets the error, even if it is the same
  // field.
  if (result) {
    zemDcSetRc(rc, ZEMRC_FIELD_NOT_UNIQUE, "Specified path is ambiguous.");
    return;
  }
  result = found;
}

void ZemDcQueriable::clearWrongFieldErrors(VobRc& rc) {
  const auto code = static_cast<uint32_t>(rc.getRc());
  // These three codes say that a path does not fit; other errors stay for the caller.
  if (code == ZEMRC_UNKNOWN_FIELD || code == ZEMRC_INVALID_INDEX || code == ZEMRC_NOT_GROUP)
    rc.setOk();
}

std::string zemFormatText1(const char* format, uint32_t number) {
  return VobInsert::subst(format, VobIntInsert(number));
}
