// The choice of an assignment into a record, and the record-to-record
// group assignments.
#include "rawxml/assignment_support.h"
#include "zemdata/xml_elem.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/raw_group.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
// Chooses the assignment for a record target and carries out copies between records.
// ZemDcRawAssignment::get branches on the kind of target, and for a group hands over to
// ZemDcRawGroupAssignment::get, which branches on the source. For groups of different definitions
// the constructor settles the item pairs once, and doAssign then runs the stored pairs in target
// order. Choosing reports its refusals in rc with an empty reference.
constexpr const char* kFile = "zemdata/zemdcasr";
}  // namespace

// The order of the tests matters, because each pointer is checked before it is followed. The
// result decides whether a group is filled by schema types or by plain names.
bool zemMdrTypedXml(const ZemDcDefinition& xml) {
  const ZemXmlSchema* schema = xml.getXmlSchema();
  return schema && schema->getSchemaType() != VobXmlSchema::NO_SCHEMA && xml.getSchTypeDef() &&
         const_cast<ZemSchTypeDef*>(xml.getSchTypeDef())->getSchema() != nullptr;
}

void ZemDcRawAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                const ZemDcObjectRef& source, uint32_t options) const {
  doAssign(rc, target, source, setOptions(options));
  // Runs whether or not doAssign failed, since doAssign reports only through rc. It gets the
  // caller's options, not the ones adjusted by setOptions.
  addPathErrInfo(rc, target, source, options);
}

ZemRef<ZemDcAssignment> ZemDcRawAssignment::get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                const ZemRef<ZemDcDefinition>& source,
                                                uint32_t options) {
  const ZemDcDefinition& t = *target;
  const ZemDcDefinition& s = *source;
  if (t.isSupportedType(ZEMDC_RAWPRIMITIVE)) {
    // A union source is accepted without asking canGet, so an unsuitable value in it can show up
    // only when the assignment runs.
    if (s.canGet(t.getCanSetTypes(), 0) || s.isUnion()) return getAnyAssignment();
    zemMdrSetRc(rc, ZEMRC_CONVERSION_IMPOSSIBLE,
                [&] { return appendFieldsInfo("Conversion impossible.", t, s); });
    return ZemRef<ZemDcAssignment>();
  }
  if (t.isSupportedType(ZEMDC_RAWGROUP))
    return ZemDcRawGroupAssignment::get(rc, target, source, options);
  if (t.isSupportedType(ZEMDC_RAWARRAY)) return create(rc, target, source, options);
  // A target of none of the three kinds is treated as a broken precondition, not as a conversion
  // error in rc.
  zemThrowCheck("0", __LINE__, kFile);
}

ZemRef<ZemDcAssignment> ZemDcRawGroupAssignment::get(VobRc& rc,
                                                     const ZemRef<ZemDcDefinition>& target,
                                                     const ZemRef<ZemDcDefinition>& source,
                                                     uint32_t options) {
  const ZemDcDefinition& s = *source;
  if (s.isSupportedType(ZEMDC_XMLELEM)) {
    if (zemMdrTypedXml(s))
      return ZemDcRawGroupFromTypedXmlAssignment::get(rc, target, source, options);
    return ZemDcRawGroupFromXmlAssignment::get(rc, target, source, options);
  }
  if (s.isSupportedType(ZEMDC_RAWGROUP)) {
    const VobDataDef* trgDef = target->getDataDef();
    const VobDataDef* srcDef = s.getDataDef();
    if (!trgDef || !srcDef) zemThrowCheck("trgDef && srcDef", __LINE__, kFile);
    // The definitions are compared by address. Two equal definitions held as separate objects
    // therefore go through pairing by name.
    if (trgDef == srcDef) return ZemDcRawSameGroupAssignment::get();
    ZemRef<ZemDcAssignment> made(
        new ZemDcRawGroupAssignment(rc, static_cast<const VobGroupDef&>(*trgDef),
                                    static_cast<const VobGroupDef&>(*srcDef), options));
    // The constructor can stop halfway, for instance with two pairs stored and the third item
    // refused. The reference drops such an object here.
    return rc.isOk() ? made : ZemRef<ZemDcAssignment>();
  }
  zemMdrSetRc(rc, ZEMRC_NOT_GROUP,
              [&] { return appendFieldsInfo("Source is not a group.", *target, s); });
  return ZemRef<ZemDcAssignment>();
}

ZemDcRawGroupAssignment::ZemDcRawGroupAssignment(VobRc& rc, const VobGroupDef& target,
                                                 const VobGroupDef& source, uint32_t options) {
  for (uint32_t t = 0; t < target.numItems(); ++t) {
    const VobGroupItem& item = target.itemAt(t);
    const uint32_t s = source.findItemIndex(item.itemName());
    // Only names found on both sides are paired. Target items a, b, c and source items c, a give
    // the pairs 0-1 and 2-0, and b stays empty after the assignment.
    if (s == VobGroupDefImpl::kNoItem) continue;
    ZemRef<ZemDcAssignment> assignment =
        create(rc, ZemDcMdrDefinition::get(item, false),
               ZemDcMdrDefinition::get(source.itemAt(s), false), options);
    // A nested pair with nothing in common drops just that item. The code must be cleared, or get
    // would see rc as not OK and discard the whole assignment.
    if (rc.getRc() == static_cast<int32_t>(ZEMRC_NO_MATCHED_FIELDS)) {
      rc.setOk();
      continue;
    }
    if (rc.isError()) return;
    pairs_.push_back({t, s, assignment});
  }
  // Also reached when every shared item was skipped above. An enclosing group then sees this same
  // code for its item and skips it in turn.
  if (pairs_.empty())
    zemMdrSetRc(rc, ZEMRC_NO_MATCHED_FIELDS, [] { return "No matching fields found."; });
}

void ZemDcRawGroupAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                                       const ZemDcObjectRef& source, uint32_t options) const {
  ZemDcRef<ZemDcRawGroup> to(rc, target);
  if (!to) return;
  ZemDcRef<ZemDcRawGroup> from(rc, source);
  if (!from) return;
  // Emptied only after both references are known to be groups, so a wrong source leaves the target
  // untouched. An error in a later pair leaves the earlier fields filled.
  to->setNothing();
  for (const ItemPair& pair : pairs_) {
    pair.assignment->assign(rc, ZemDcObjectRef(to->getRawFieldAt(pair.target)),
                            ZemDcObjectRef(from->getRawFieldAt(pair.source)), options);
    if (rc.isError()) return;
  }
}

ZemRef<ZemDcAssignment> ZemDcRawSameGroupAssignment::get() {
  return zemMdrSharedAssignment<ZemDcRawSameGroupAssignment>();
}

// With one definition on both sides no pairing by name is needed, so the object holds no pairs and
// one instance serves all calls.
void ZemDcRawSameGroupAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                                           const ZemDcObjectRef& source, uint32_t options) const {
  ZemDcRef<ZemDcRawGroup> to(rc, target);
  if (!to) return;
  ZemDcRef<ZemDcRawGroup> from(rc, source);
  if (!from) return;
  to->setSameGroup(from, options);
}
