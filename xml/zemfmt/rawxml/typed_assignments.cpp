// The assignments between record groups and XML elements of a schema type:
// both directions walk the typed mapping of the element's type.
#include "rawxml/assignment_support.h"
#include "rawxml/typed_map.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdom/schema_type.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/raw_group.h"

namespace {

// The const_cast is there because the counted pointer is made from a non-const format, while the
// definition hands out a const one.
const ZemCachedFmtPtr formatOf(const ZemDcDefinition& xml) {
  return ZemCachedFmtPtr(const_cast<ZemCachedFmt*>(xml.getCachedFmt()));
}

// The cast is unchecked: callers pass the raw side of the assignment, whose data definition has to
// be a group.
const VobGroupDef& groupOf(const ZemDcDefinition& raw) {
  return static_cast<const VobGroupDef&>(*raw.getDataDef());
}

// An element without a document gives a null format pointer, which is passed on to the mapping as
// it is.
ZemCachedFmtPtr documentFormat(const ZemDcXmlElem& elem) {
  const auto* doc = static_cast<const ZemDcXmlDoc*>(elem.getDoc());
  return ZemCachedFmtPtr(doc ? const_cast<ZemCachedFmt*>(doc->getCachedFmt()) : nullptr);
}

}  // namespace

// Building the mapping here reports a type that cannot be mapped through rc when the assignment is
// requested, before any data is moved. The map itself is not kept: the returned object is shared,
// and doAssign looks the map up again. It is returned even when rc holds an error, so callers must
// look at rc.
ZemRef<ZemDcAssignment> ZemDcRawGroupFromTypedXmlAssignment::get(
    VobRc& rc, const ZemRef<ZemDcDefinition>& target, const ZemRef<ZemDcDefinition>& source,
    uint32_t options) {
  ZemDcTypedMap::get(rc, source->getSchTypeDef(), formatOf(*source), groupOf(*target),
                     ZemDcTypedMap::XML_TO_RAW, options);
  return zemMdrSharedAssignment<ZemDcRawGroupFromTypedXmlAssignment>();
}

void ZemDcRawGroupFromTypedXmlAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                                                   const ZemDcObjectRef& source,
                                                   uint32_t options) const {
  ZemDcRef<ZemDcRawGroup> group;
  ZemDcRef<ZemDcXmlElem> elem;
  if (!zemMdrGroupFromElement(rc, target, source, group, elem)) return;
  const ZemSchTypeDef* type = elem->getSchTypeDef();
  // This test has to come before the map lookup, since building a mapping for a type without a
  // schema raises a check failure. Such elements are matched to fields by name instead.
  if (!type || !const_cast<ZemSchTypeDef*>(type)->getSchema()) {
    ZemDcRawGroupFromXmlAssignment byName(rc, ZemDcDefinition::get(target),
                                          ZemDcDefinition::get(source), options);
    if (rc.isOk()) byName.doAssign(rc, target, source, options);
    return;
  }
  // The lookup uses the type of the actual element and the group of the actual target. Once the
  // direction is built, it costs a lock and a search in the type's cache.
  const ZemDcTypedMap* map = ZemDcTypedMap::get(
      rc, type, documentFormat(*elem), group->getGroupDef(), ZemDcTypedMap::XML_TO_RAW, options);
  if (rc.isOk() && map) map->xmlToRaw(rc, group, elem, options);
}

ZemRef<ZemDcAssignment> ZemDcXmlTypedFromRawAssignment::get(VobRc& rc,
                                                            const ZemRef<ZemDcDefinition>& target,
                                                            const ZemRef<ZemDcDefinition>& source,
                                                            uint32_t options) {
  // Here the XML side is the target, so the type and format come from it and the group from the
  // source.
  ZemDcTypedMap::get(rc, target->getSchTypeDef(), formatOf(*target), groupOf(*source),
                     ZemDcTypedMap::RAW_TO_XML, options);
  return zemMdrSharedAssignment<ZemDcXmlTypedFromRawAssignment>();
}

void ZemDcXmlTypedFromRawAssignment::assign(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
                                            const ZemDcRef<ZemDcRawGroup>& source,
                                            uint32_t options) const {
  const ZemSchTypeDef* type = target->getSchTypeDef();
  // An element whose type has no schema is filled by field name, for the same reason as in the
  // other direction.
  if (!type || !const_cast<ZemSchTypeDef*>(type)->getSchema()) {
    ZemDcXmlNoSchemaFromRawAssignment().assign(rc, target, source, options);
    return;
  }
  const ZemDcTypedMap* map = ZemDcTypedMap::get(
      rc, type, documentFormat(*target), source->getGroupDef(), ZemDcTypedMap::RAW_TO_XML, options);
  // A map can come back together with an error, so both are tested before the walk.
  if (rc.isOk() && map) map->rawToXml(rc, target, source, options);
}
