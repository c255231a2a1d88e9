// The entries of an element's children map: each makes the field objects
// of one child identifier on first use and keeps them for the element's
// life.
#include <algorithm>
#include <utility>

#include "child_fields/children_info.h"
#include "core/rc_set.h"
#include "zemdata/xml_attr.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdata/xml_elem_unknown.h"
#include "zemdata/xml_pi_single.h"
#include "zemdom/schema_decl.h"
#include "zemutil/return_codes.h"

namespace {

// A child field on the parent's heap, which it takes.
template <typename T, typename... Args>
T* makeOnParentHeap(ZemDcXmlElem& parent, Args&&... args) {
  const VobFastHeapRef& heap = parent.getHeap();
  T* made = new (heap) T(std::forward<Args>(args)..., heap);
  made->setFastHeap(heap);
  return made;
}

bool knownSingle(const ZemSchDeclUse& use) {
  return !use.hasUnknownCardinality() && use.getCardinality().getMax() < 2;
}

}  // namespace

ZemDcXmlElem::ChildrenInfo::~ChildrenInfo() {
  // The fields may read their identifiers while they go.
  for (auto& [id, slot] : children) {
    delete slot;
    delete id;
  }
}

// ---- element children ----

ZemDcXmlElem::ElemSlot::~ElemSlot() {
  for (ZemDcXmlElemBase* view : views()) delete view;
}

ZemDcXmlElem::ElemSlot::Views ZemDcXmlElem::ElemSlot::views() const {
  // The default view is one of the others or a third object.
  Views made;
  for (ZemDcXmlElemBase* view : {static_cast<ZemDcXmlElemBase*>(single_),
                                 static_cast<ZemDcXmlElemBase*>(repeating_), default_})
    if (view && std::find(made.begin(), made.end(), view) == made.end())
      made.items[made.count++] = view;
  return made;
}

void ZemDcXmlElem::ElemSlot::setDirty() {
  // Called for every sibling on each change: no list is built.
  ZemDcXmlElemBase* single = single_;
  ZemDcXmlElemBase* repeating = repeating_;
  if (single) single->setDirty();
  if (repeating) repeating->setDirty();
  if (default_ && default_ != single && default_ != repeating) default_->setDirty();
}

bool ZemDcXmlElem::ElemSlot::keepsFirstMatch() const {
  if (!single_ || repeating_ || (default_ && default_ != single_)) return false;
  const ZemDcXmlElem& view = *single_;
  return !view.isDirty() && view.element_ != nullptr;
}

void ZemDcXmlElem::ElemSlot::removeNsDecl(const VobUniString& prefix) {
  for (ZemDcXmlElemBase* view : views()) view->removeNsDecl(prefix);
}

bool ZemDcXmlElem::ElemSlot::repeats() const {
  return !declUse_->hasUnknownCardinality() && declUse_->getCardinality().getMax() >= 2;
}

ZemDcXmlElemScalar* ZemDcXmlElem::ElemSlot::single(ZemDcXmlId& id, ZemDcXmlElem& parent) {
  if (!single_)
    single_ = makeOnParentHeap<ZemDcXmlElemScalar>(
        parent, &id, static_cast<ZemDcXmlField*>(&parent), nullptr, declUse_, nullptr);
  return single_;
}

ZemDcXmlElemArrayChild* ZemDcXmlElem::ElemSlot::repeating(ZemDcXmlId& id, ZemDcXmlElem& parent) {
  if (!repeating_)
    repeating_ = makeOnParentHeap<ZemDcXmlElemArrayChild>(
        parent, &id, static_cast<ZemDcXmlField*>(&parent), nullptr, declUse_);
  return repeating_;
}

ZemDcXmlField* ZemDcXmlElem::ElemSlot::getField(VobRc& rc, ZemDcXmlId& id, ZemDcXmlElem& parent,
                                                uint32_t options) {
  using namespace ZemDcOptions;
  if (options & SINGLE_VIEW) return single(id, parent);
  if ((options & SINGLE_UNLESS_REPEATING) && !repeats()) return single(id, parent);
  if (options & (SINGLE_UNLESS_REPEATING | REPEATING_VIEW)) {
    if (!repeating_ && knownSingle(*declUse_)) {
      // A declaration that does not repeat: its single view may still be
      // an array (a list type).
      ZemDcXmlElemScalar* view = single(id, parent);
      if (view->getComplexType().isSupportedType(ZEMDC_ARRAY)) return view;
      zemDcSetRc(rc, ZEMRC_NOT_ARRAY, "Field is not array.");
      return nullptr;
    }
    return repeating(id, parent);
  }
  if (!default_) {
    if (declUse_->hasUnknownCardinality())
      default_ = makeOnParentHeap<ZemDcXmlElemUnknown>(
          parent, &id, static_cast<ZemDcXmlField*>(&parent), nullptr, declUse_);
    else if (repeats())
      default_ = repeating(id, parent);
    else
      default_ = single(id, parent);
  }
  return default_;
}

// ---- attribute children ----

ZemDcXmlElem::FieldSlot::~FieldSlot() { delete attr_; }

void ZemDcXmlElem::FieldSlot::setDirty() { attr_->setDirty(); }

ZemDcXmlField* ZemDcXmlElem::FieldSlot::getField(VobRc& rc, ZemDcXmlId&, ZemDcXmlElem&,
                                                 uint32_t options) {
  if (options & ZemDcOptions::REPEATING_VIEW) {
    zemDcSetRc(rc, ZEMRC_NOT_ARRAY, "Field is not an array.");
    return nullptr;
  }
  return attr_;
}

// ---- processing-instruction children ----

ZemDcXmlElem::PiSlot::~PiSlot() { delete pi_; }

void ZemDcXmlElem::PiSlot::setDirty() {
  if (pi_) pi_->setDirty();
}

ZemDcXmlField* ZemDcXmlElem::PiSlot::getField(VobRc& rc, ZemDcXmlId& id, ZemDcXmlElem& parent,
                                              uint32_t options) {
  if (options & ZemDcOptions::REPEATING_VIEW) {
    zemDcSetRc(rc, ZEMRC_NOT_ARRAY, "Field is not array.");
    return nullptr;
  }
  if (!pi_)
    pi_ = makeOnParentHeap<ZemDcXmlPiSingle>(parent, &id, static_cast<ZemDcXmlField*>(&parent));
  return pi_;
}
