/*
 * Gives a source value to a target, either through the target's settable view or through its array
 * view, whole or at one index. Both whole-array assignments run through forEachElement, which
 * matches the lengths and hands over the elements in order; they differ in the last step, where
 * one stores the element and the other passes the target's slot and the element to its element
 * assignment. Failures travel in the caller's VobRc, and the loop ends once it holds an error. The
 * assignments without state live in one process-wide object that get() hands out.
 */
#include "general_assignments.h"

#include "views.h"
#include "xml_read_source.h"

#include <memory>
#include <new>
#include <vector>

#include "vobutil/pool_ctrl.h"
#include "zemutil/allocation.h"
#include "zemutil/return_codes.h"

namespace {

// These three belong together: get() passes them all to vobPoolGet, and nothing else here touches
// them.
VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

// Copies the source array into the target: element i of the source is
// given to `each` with the target and its index.
template <typename Each>
void forEachElement(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                    uint32_t options, Each each) {
  zemDcRunNested(rc, target, source, options, [&](uint32_t nested) {
    ZemDcRef<ZemDcArray> from;
    ZemDcRef<ZemDcArray> to;
    if (!zemDcViews(rc, source, from, target, to, ZEMRC_NOT_ARRAY, "Field is not array.")) return;
    const uint32_t length = from->getLen();
    // Resizing the target creates or removes items inside source items
    // that hold it, or source items inside it: those are read from copies
    // taken first.
    std::vector<std::unique_ptr<ZemDcXmlReadSource>> copies;
    if (ZemDcXmlReadSource::mayOverlap(target, source)) {
      copies.resize(length);
      for (uint32_t i = 0; i < length; ++i) {
        ZemDcObjectRef element = from->getAt(rc, i, nested);
        if (rc.isError()) return;
        auto copy = std::make_unique<ZemDcXmlReadSource>(target, element);
        // A null entry means that the element needs no copy and the second loop reads it from the
        // source. If only the second of three elements overlaps, copies holds null, a copy, null.
        if (copy->isCopy()) copies[i] = std::move(copy);
      }
    }
    // The length is set before any element is given, so that the slots exist and a longer target
    // loses its tail: five elements given three end up as three. If an element fails later, the
    // new length stays.
    to->setLen(length);
    for (uint32_t i = 0; i < length && rc.isOk(); ++i) {
      if (!copies.empty() && copies[i]) {
        each(*to, i, copies[i]->get(), nested);
        continue;
      }
      ZemDcObjectRef element = from->getAt(rc, i, nested);
      if (rc.isError()) break;
      each(*to, i, element, nested);
    }
  });
}

}  // namespace

void ZemDcSettableAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                     const ZemDcObjectRef& source, uint32_t options) const {
  ZemDcRef<ZemDcSettable> settable = zemDcSettableView(rc, target, options);
  if (settable) settable->set(rc, source, options);
}

void ZemDcArrayCopyAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                      const ZemDcObjectRef& source, uint32_t options) const {
  forEachElement(rc, target, source, options,
                 [&](ZemDcArray& to, uint32_t i, const ZemDcObjectRef& element, uint32_t nested) {
                   to.setAt(rc, i, element, nested);
                 });
}

void ZemDcArrayElementwiseAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                             const ZemDcObjectRef& source, uint32_t options) const {
  forEachElement(rc, target, source, options,
                 [&](ZemDcArray& to, uint32_t i, const ZemDcObjectRef& element, uint32_t nested) {
                   ZemDcObjectRef slot = to.getAt(rc, i, nested);
                   if (rc.isOk()) element_->assign(rc, slot, element, nested);
                 });
}

void ZemDcArraySetAtAssignment::assign(VobRc& rc, const ZemDcObjectRef& target, int32_t index,
                                       const ZemDcObjectRef& source, uint32_t options) const {
  ZemDcRef<ZemDcArray> array = zemDcArrayView(rc, target, options);
  if (!array) return;
  // The index is checked while still signed, because the cast would turn -1 into 4294967295.
  ZemDcArray::checkIndex(rc, index, options);
  if (rc.isOk()) array->setAt(rc, static_cast<uint32_t>(index), source, options);
}

void ZemDcArrayItemAssignment::assign(VobRc& rc, const ZemDcObjectRef& target, int32_t index,
                                      const ZemDcObjectRef& source, uint32_t options) const {
  ZemDcRef<ZemDcArray> array = zemDcArrayView(rc, target, 0);
  if (!array) return;
  ZemDcArray::checkIndex(rc, index, options);
  if (rc.isError()) return;
  ZemDcObjectRef slot = array->getAt(rc, static_cast<uint32_t>(index), options);
  // Unlike the set-at assignment, this one leaves the stored element in place and assigns into the
  // slot that the array hands out.
  if (rc.isOk()) element_->assign(rc, slot, source, options);
}

ZemDcStatelessAssignments& ZemDcStatelessAssignments::get() {
  return vobPoolGet<ZemDcStatelessAssignments>(g_ctrl, g_lock, g_list, [] {
    return new (zemOperatorNew(sizeof(ZemDcStatelessAssignments))) ZemDcStatelessAssignments();
  });
}
