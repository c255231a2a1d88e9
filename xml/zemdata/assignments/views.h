// Views of objects as interfaces for the assignments, and the frame of an
// assignment that runs nested and then adds the field paths of a failure.
#pragma once
#include "../core/rc_set.h"
#include "zemdata/array.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemutil/return_codes.h"

// The object as T. A view that cannot be made reports the conversion's own
// failure, or the given code and message when the conversion found nothing
// to report.
template <typename T>
ZemDcRef<T> zemDcView(VobRc& rc, const ZemDcObjectRef& object, uint32_t options, uint32_t code,
                      const char* message) {
  ZemDcRef<T> view(rc, object, options);
  if (!view && rc.isOk()) zemDcSetRc(rc, code, message);
  return view;
}

inline ZemDcRef<ZemDcSettable> zemDcSettableView(VobRc& rc, const ZemDcObjectRef& object,
                                                 uint32_t options) {
  return zemDcView<ZemDcSettable>(rc, object, options, ZEMRC_READ_ONLY, "Field is read only.");
}

inline ZemDcRef<ZemDcArray> zemDcArrayView(VobRc& rc, const ZemDcObjectRef& object,
                                           uint32_t options) {
  return zemDcView<ZemDcArray>(rc, object, options, ZEMRC_NOT_ARRAY, "Field is not array.");
}

// Two views, the first one first; false when either cannot be made.
template <typename A, typename B>
bool zemDcViews(VobRc& rc, const ZemDcObjectRef& first, ZemDcRef<A>& firstView,
                const ZemDcObjectRef& second, ZemDcRef<B>& secondView, uint32_t code,
                const char* message) {
  firstView = zemDcView<A>(rc, first, 0, code, message);
  if (!firstView) return false;
  secondView = zemDcView<B>(rc, second, 0, code, message);
  return static_cast<bool>(secondView);
}

// Runs the assignment with the nested option, then adds the paths of the
// two fields to a failure as the caller's options ask.
template <typename Run>
void zemDcRunNested(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                    uint32_t options, Run run) {
  run(ZemDcAssignment::setOptions(options));
  ZemDcAssignment::addPathErrInfo(rc, target, source, options);
}

class ZemDcXmlElem;

// Both objects as XML element fields.
template <typename Elem = ZemDcXmlElem>
bool zemDcElemViews(VobRc& rc, const ZemDcObjectRef& target, ZemDcRef<Elem>& to,
                    const ZemDcObjectRef& source, ZemDcRef<Elem>& from) {
  return zemDcViews(rc, target, to, source, from, ZEMRC_NOT_XML_ELEMENT,
                    "Field is not XML element.");
}
