// Reading children: of record groups by position, of XML fields (and XML
// unions) by identifier, of any group by one path step. A NOTHING parent
// gives NOTHING.
#include <ostream>

#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/rc.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_field.h"
#include "zemdata/xml_union.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

void ZemMpOpGetRawField::getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm&,
                                  const ZemDcObjectRef& parent) const {
  result = childAt(rc, parent, m_fieldIndex);
}

// A failed conversion and a parent without a value both give an empty reference; only `rc` tells
// them apart.
ZemDcObjectRef ZemMpOpGetRawField::childAt(VobRc& rc, const ZemDcObjectRef& parent,
                                           uint32_t index) {
  if (!parent) return ZemDcObjectRef();
  const ZemDcObjectRef record = parent->getObjectOfType(rc, ZEMDC_RAWGROUP, 0, VobFastHeapRef());
  if (rc.isError() || !record) return ZemDcObjectRef();
  auto* group = static_cast<ZemDcGroup*>(record->cast(ZEMDC_GROUP));
  if (group == nullptr) zemThrowCheck("group != nullptr", __LINE__, __FILE__);
  // The look-up has its own return code because a position that the group does not have is raised
  // as a failed internal check, not handed to the caller as a map error.
  VobRc lookup;
  ZemDcObjectRef child = group->getFieldAt(lookup, index, 0);
  if (!lookup.isOk()) zemThrowCheck("rc.isOk()", __LINE__, __FILE__);
  return child;
}

void ZemMpOpGetRawField::print(std::ostream& os) const {
  os << "ZemMpOpGetRawField(m_fieldIndex(" << m_fieldIndex << ") )";
}

// Decides once whether the declaration use may serve as a shortcut; getField then only has to test
// `declUse_`.
ZemMpOpGetXmlField::ZemMpOpGetXmlField(zemauto_ptr<ZemDcXmlId>& id, uint32_t options,
                                       const ZemSchTypeDef* parentType,
                                       const ZemSchDeclUse* declUse)
    : m_id(id), options_(options), parentType_(parentType), declUse_(declUse) {
  if (m_id.get() != nullptr) m_id->setCopyOnShare();
  // A prefixed or filtered name is searched at run time.
  const bool plain =
      m_id.get() != nullptr && !m_id->hasFilter() && m_id->getName().getPrefix().empty() &&
      (m_id->getType() == ZemDcXmlId::ID_ELEM || m_id->getType() == ZemDcXmlId::ID_ATTR);
  // Without a known parent type the use is dropped too, otherwise an element whose type is null
  // would compare equal to the null `parentType_` at run time.
  if (!plain || !parentType_) declUse_ = nullptr;
}

void ZemMpOpGetXmlField::getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm&,
                                  const ZemDcObjectRef& parent) const {
  // `result` stays as the caller passed it, so the caller has to hand in an empty one to get
  // NOTHING.
  if (!parent) return;
  const ZemDcRef<ZemDcXmlField> field(rc, parent);
  if (rc.isOk() && field) {
    // A field may keep the identifier it is given, and the program is
    // shared: each lookup gets its own copy.
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(*m_id));
    if (declUse_) {
      auto* element = static_cast<ZemDcXmlElem*>(field->cast(ZEMDC_XMLELEM));
      // The use was found in the compile-time type, so it holds only for an element of exactly
      // that type definition and without namespace handling. In other cases the search by
      // identifier below runs.
      if (element && !element->isNsEnabled() && element->getSchTypeDef() == parentType_) {
        result = element->getXmlField(rc, id, declUse_, options_);
        return;
      }
    }
    result = field->getXmlField(rc, id, options_);
    return;
  }
  // Only a parent of another type is tried as a union; other errors stay in `rc` for the caller.
  if (rc.getRc() != static_cast<int32_t>(ZEMRC_UNSUPPORTED_TYPE)) return;
  // Cleared so that the expected type mismatch does not outlive a successful union look-up. If the
  // second conversion fails as well, its own error is what remains.
  rc.setOk();
  const ZemDcRef<ZemDcXmlUnion> xmlUnion(rc, parent);
  // The union is asked by name alone; the options and the kind of identifier play no part here.
  if (xmlUnion) result = xmlUnion->getXmlField(rc, ZemDcXmlName(m_id->getName()));
}

void ZemMpOpGetXmlField::print(std::ostream& os) const {
  os << "ZemMpOpGetXmlField(m_id->getName().getName()(" << m_id->getName().getName().toString()
     << ") )";
}

ZemMpOpGetField::ZemMpOpGetField(const VobUniString& name, uint32_t options)
    : m_pi(ZemDcPathItem::TYPE_FIELD, name, -1, VobUniString(), ZemDcRef<ZemDcValue>()),
      options_(options) {
  m_pi.setCopyOnShare();
}

void ZemMpOpGetField::getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm&,
                               const ZemDcObjectRef& parent) const {
  if (!parent) return;
  // A parent that is no group leaves the conversion's error in `rc` and `result` untouched.
  const ZemDcRef<ZemDcGroup> group(rc, parent);
  if (group) result = group->getField(rc, m_pi, options_);
}

void ZemMpOpGetField::print(std::ostream& os) const {
  os << "ZemMpOpGetField(m_pi.getField()(" << m_pi.getField().toString() << ") )";
}
