// The child field of an element for a child identifier: made once through
// the element's children map and kept, or made temporal for one caller.
#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#include "child_fields/children_info.h"
#include "core/rc_set.h"
#include "fields/tree_walk.h"
#include "vobutil/insert.h"
#include "zemdata/array.h"
#include "zemdata/xml_attr.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdata/xml_elem_unknown.h"
#include "zemdata/xml_union.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* UNIT = "zemdata/zemdcxml";

bool isNamed(const ZemDcXmlId& id) {
  return id.getType() == ZemDcXmlId::ID_ELEM || id.getType() == ZemDcXmlId::ID_ATTR;
}

bool needsResolving(const ZemDcXmlId& id) {
  if (id.getName().getUri().isUnknown()) return true;
  return id.hasFilter() && id.getFilterName().getUri().isUnknown();
}

void setUnknownField(VobRc& rc, const ZemDcXmlId& id) {
  zemDcSetRcBuilt(rc, ZEMRC_UNKNOWN_FIELD, [&] {
    return VobInsert::subst("Unknown field '%s'.",
                            VobUniInsert(zemDcShownText(id.getName().getName())));
  });
}

// Copies a lent identifier onto the heap, so that it can be kept.
void own(zemauto_ptr<ZemDcXmlId>& id, const VobFastHeapRef& heap) {
  if (!id.isOwner()) id.reset(new ZemDcXmlId(heap, *id));
}

}  // namespace

ZemDcXmlElem::ChildrenInfo& ZemDcXmlElem::createChildrenInfo() {
  if (!children_) children_ = new ChildrenInfo;
  return *children_;
}

void ZemDcXmlElem::setChildrenDirty() {
  if (fieldsInfo_) fieldsInfo_->stale = true;
  if (!children_) return;
  ZemDcTreeWalk<ZemDcXmlElem*>::run(getXmlRoot(), this, [](ZemDcXmlElem* element) {
    if (element->children_)
      for (const auto& entry : element->children_->entries) entry.second->setDirty();
  });
}

void ZemDcXmlElem::childElementAdded(const XERCES_CPP_NAMESPACE::DOMElement& added) {
  if (fieldsInfo_) fieldsInfo_->stale = true;
  if (!children_) return;
  ZemDcTreeWalk<ZemDcXmlElem*>::run(getXmlRoot(), this, [&](ZemDcXmlElem* element) {
    ChildrenInfo* info = element->children_;
    if (!info) return;
    const auto mark = [&](const ZemDcXmlId& id, ChildSlot& slot) {
      if (element != this || id.getType() != ZemDcXmlId::ID_ELEM ||
          (!static_cast<const ElemSlot&>(slot).keepsFirstMatch() &&
           matchName(&added, id.getName())))
        slot.setDirty();
    };
    if (element != this || !info->changedByAppend.active()) {
      for (const auto& [id, slot] : info->entries) mark(*id, *slot);
      return;
    }
    const size_t made = info->entries.size();
    info->changedByAppend.forEntriesChangedBy(added, [&](uint32_t entry) {
      if (entry < made) mark(*info->entries[entry].first, *info->entries[entry].second);
    });
  });
}

void ZemDcXmlElem::destroyChildren() {
  delete std::exchange(fieldsInfo_, nullptr);
  ChildrenInfo* children = std::exchange(children_, nullptr);
  if (!children) return;
  // The children of a child go after it; no field's destructor reads its parent.
  ZemDcTreeWalk<ChildrenInfo*>::run(getXmlRoot(), children,
                                    [](ChildrenInfo* info) { delete info; });
}

std::unique_ptr<ZemDcXmlElem::ChildSlot> ZemDcXmlElem::makeSlot(ZemDcXmlId& id,
                                                                const ZemSchDeclUse* use) {
  switch (id.getType()) {
    case ZemDcXmlId::ID_ELEM:
      return std::make_unique<ElemSlot>(use);
    case ZemDcXmlId::ID_ATTR:
      return std::make_unique<FieldSlot>(
          new ZemDcXmlAttr(&id, this, nullptr, use, isFilterOf(id), VobFastHeapRef()));
    case ZemDcXmlId::ID_PI:
      return std::make_unique<PiSlot>();
    default:
      zemThrowCheck("0", __LINE__, UNIT);
  }
}

bool ZemDcXmlElem::isFilterOf(const ZemDcXmlId& id) const {
  const ZemDcXmlName& filter = getId().getFilterName();
  return !filter.empty() && filter.fastCompare(id.getName()) == 0;
}

ZemDcRef<ZemDcField> ZemDcXmlElem::getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                               uint32_t options) {
  return getXmlField(rc, id, nullptr, options);
}

ZemDcRef<ZemDcField> ZemDcXmlElem::getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                               const ZemSchDeclUse* declUse, uint32_t options) {
  using namespace ZemDcOptions;
  const bool named = isNamed(*id);
  if ((options & TEMPORAL_CHILD) && declUse && named && (!children_ || children_->children.empty()))
    return id->getType() == ZemDcXmlId::ID_ELEM ? getTempXmlElem(rc, id, *declUse, options)
                                                : getTempXmlAttr(rc, id, *declUse, options);
  const int32_t index = id->getIndex();
  if (id->getType() == ZemDcXmlId::ID_DOC) return ZemDcRef<ZemDcField>(getDoc());
  if (index < -1) {
    // -1 is the only negative index: it means none.
    ZemDcArray::checkIndex(rc, index, 0);
    return ZemDcRef<ZemDcField>();
  }
  own(id, getHeap());
  // The child is found by name; the index picks the item afterwards.
  if (index != -1) id->setIndex(-1);
  if (isNsEnabled() && named && needsResolving(*id)) {
    resolveUri(rc, *id);
    if (rc.isError()) return ZemDcRef<ZemDcField>();
  }
  if (id->getType() == ZemDcXmlId::ID_ELEM && getComplexType().isSupportedType(ZEMDC_UNION)) {
    // A union-typed element answers with its members.
    ZemDcRef<ZemDcXmlUnion> asUnion(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(this)));
    if (!asUnion || rc.isError()) return ZemDcRef<ZemDcField>();
    return asUnion->getXmlField(rc, id->getName());
  }

  if (isTemporal()) {
    // Nothing is cached below a temporal element.
    const ZemSchDeclUse* use = declUse ? declUse : named ? findDeclUse(*id) : nullptr;
    if (!use) {
      setUnknownField(rc, *id);
      return ZemDcRef<ZemDcField>();
    }
    if (!named) zemThrowCheck("0", __LINE__, UNIT);
    return id->getType() == ZemDcXmlId::ID_ELEM ? getTempXmlElem(rc, id, *use, options)
                                                : getTempXmlAttr(rc, id, *use, options);
  }

  ChildrenInfo& info = createChildrenInfo();
  // One descent finds the entry or the place of a new one.
  auto entry = info.children.lower_bound(id.get());
  if (entry == info.children.end() || info.children.key_comp()(id.get(), entry->first)) {
    const ZemSchDeclUse* use = declUse ? declUse : named ? findDeclUse(*id) : nullptr;
    if (named && !use) {
      setUnknownField(rc, *id);
      return ZemDcRef<ZemDcField>();
    }
    // Made before the map takes the key, so a failure leaves no entry.
    std::unique_ptr<ChildSlot> slot = makeSlot(*id, use);
    // Room first, so the entry below cannot fail once the map holds the
    // key; doubled, so an element of many children copies the list rarely.
    if (info.entries.size() == info.entries.capacity())
      info.entries.reserve(std::max<size_t>(4, 2 * info.entries.size()));
    if (info.changedByAppend.active())
      info.changedByAppend.add(*id, static_cast<uint32_t>(info.entries.size()));
    entry = info.children.emplace_hint(entry, id.get(), slot.get());
    info.entries.emplace_back(entry->first, entry->second);
    slot.release();
    id.release();  // the map owns it now
    info.changedByAppend.start(info.entries);
  }

  ZemDcXmlField* field = entry->second->getField(rc, *entry->first, *this, options);
  if (!field || rc.isError()) return ZemDcRef<ZemDcField>();

  if (index >= 0) {
    ZemDcRef<ZemDcArray> array{ZemDcObjectRef(field)};
    if (array) {
      ZemDcObjectRef item = array->getAt(rc, static_cast<uint32_t>(index), 0);
      if (!item || rc.isError()) return ZemDcRef<ZemDcField>();
      return ZemDcRef<ZemDcField>(item);
    }
    if (!(index == 0 && (options & ZERO_IS_SCALAR))) {
      zemDcSetRc(rc, ZEMRC_NOT_ARRAY, "The subcript operator cannot be used for not array.");
      return ZemDcRef<ZemDcField>();
    }
  }
  field->addToLru();
  if ((options & EXISTING_CHILDREN_FIRST) && named && !zemDcDocOf(*this).hasSchema() &&
      !field->hasActualValue()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD));
    return ZemDcRef<ZemDcField>();
  }
  return ZemDcRef<ZemDcField>(field);
}

ZemDcRef<ZemDcField> ZemDcXmlElem::getTempXmlElem(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                                  const ZemSchDeclUse& declUse, uint32_t options) {
  const VobFastHeapRef& heap = getHeap();
  own(id, heap);
  if (isNsEnabled() && needsResolving(*id)) {
    resolveUri(rc, *id);
    if (rc.isError()) return ZemDcRef<ZemDcField>();
  }
  ZemDcXmlElemBase* made;
  if (declUse.hasUnknownCardinality())
    made = new (heap) ZemDcXmlElemUnknown(id.get(), this, nullptr, &declUse, heap);
  else if (declUse.getCardinality().getMax() < 2)
    made = new (heap) ZemDcXmlElemScalar(id.get(), this, nullptr, &declUse, nullptr, heap);
  else
    made = new (heap) ZemDcXmlElemArrayChild(id.get(), this, nullptr, &declUse, heap);
  made->setFastHeap(heap);
  made->setTemporal();  // it owns the identifier now
  id.release();
  if (options & ZemDcOptions::CREATE_ONLY) made->addElemOpt(ELEM_CREATE_ONLY);
  return ZemDcRef<ZemDcField>(made);
}

ZemDcRef<ZemDcField> ZemDcXmlElem::getTempXmlAttr(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                                  const ZemSchDeclUse& declUse, uint32_t) {
  own(id, getHeap());
  if (isNsEnabled() && needsResolving(*id)) {
    resolveUri(rc, *id);
    if (rc.isError()) return ZemDcRef<ZemDcField>();
  }
  const bool isFilter =
      !getId().getFilterName().empty() && getId().getFilterName().fastCompare(id->getName()) == 0;
  auto* made = new ZemDcXmlAttr(id.get(), this, nullptr, &declUse, isFilter, VobFastHeapRef());
  made->setTemporal();  // it owns the identifier now
  id.release();
  return ZemDcRef<ZemDcField>(made);
}

const ZemSchDeclUse* ZemDcXmlElem::findDeclUse(const ZemDcXmlId& id) const {
  const bool isAttr = id.getType() == ZemDcXmlId::ID_ATTR;
  const ZemDcXmlName& name = id.getName();
  const bool xsd = zemDcDocOf(*this).getSchema().getSchemaType() == VobXmlSchema::XML_SCHEMA;
  auto* type = const_cast<ZemSchTypeDef*>(getSchTypeDef());
  if (type) {
    const ZemSchDeclUse* use = type->findDeclUse(isAttr, xsd ? name.getLocalPart() : name.getName(),
                                                 name.getUri().get(), name.getPrefix(), true);
    if (use) return use;
  }
  // A name the schema does not declare is reachable while the document holds it.
  const XERCES_CPP_NAMESPACE::DOMElement* element = getElement();
  if (!element) return nullptr;
  if (isAttr)
    return getAttr(element, name) ? ZemSchDeclUse::getAnyDecl(VobSchDecl::ATTRIBUTE_DECL) : nullptr;
  if (id.getType() == ZemDcXmlId::ID_ELEM && findFirst(element->getFirstChild(), id))
    return ZemSchDeclUse::getAnyDecl(VobSchDecl::ELEMENT_DECL);
  return nullptr;
}
