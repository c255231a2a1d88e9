// An XML element from a record group: the choice by schema, the clearing
// common to both, and the name-based filling without a schema.
#include "rawxml/assignment_support.h"
#include "vobdom/raw_names.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_cleaner.h"
#include "zemdata/xml_name.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/raw_group.h"

namespace {
// Tested against the document's options to choose how element names are built.
constexpr uint32_t kDocNamespaces = 0x1;
}  // namespace

// The definition of the target decides. A typed element has its mapping prepared now, which can
// put an error in rc; the name-based assignment needs no preparation and leaves rc alone.
ZemRef<ZemDcAssignment> ZemDcXmlFromRawAssignment::get(VobRc& rc,
                                                       const ZemRef<ZemDcDefinition>& target,
                                                       const ZemRef<ZemDcDefinition>& source,
                                                       uint32_t options) {
  if (zemMdrTypedXml(*target))
    return ZemDcXmlTypedFromRawAssignment::get(rc, target, source, options);
  return ZemDcXmlNoSchemaFromRawAssignment::get();
}

void ZemDcXmlFromRawAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                       const ZemDcObjectRef& source, uint32_t options) const {
  const uint32_t nested = setOptions(options);
  ZemDcRef<ZemDcXmlElem> elem(rc, target);
  if (elem) {
    // The cleaner is set up before the source is looked at, so it also applies when the group is
    // missing or has no value and nothing is filled in.
    ZemDcXmlElemCleaner cleaner;
    cleaner.set(elem, true, true);
    ZemDcRef<ZemDcRawGroup> group(rc, source);
    // Goes on to the overload that takes the element and group already resolved, with the nested
    // options.
    if (group && group->hasValue()) assign(rc, elem, group, nested);
  }
  // Reached on each path, also when the target is no element, and with the caller's own options
  // rather than the nested ones.
  addPathErrInfo(rc, target, source, options);
}

ZemRef<ZemDcAssignment> ZemDcXmlNoSchemaFromRawAssignment::get() {
  return zemMdrSharedAssignment<ZemDcXmlNoSchemaFromRawAssignment>();
}

// Walks the fields in record order and turns each one that has a value into a child element of the
// converted name. With no schema to tell them apart, none becomes an attribute.
void ZemDcXmlNoSchemaFromRawAssignment::assign(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
                                               const ZemDcRef<ZemDcRawGroup>& source,
                                               uint32_t options) const {
  const auto* doc = static_cast<const ZemDcXmlDoc*>(target->getDoc());
  // An element without a document counts as one without namespaces.
  const bool namespaces = doc && (doc->getOptions() & kDocNamespaces);
  const uint32_t count = source->getNumOfFields(options);
  for (uint32_t i = 0; i < count; ++i) {
    ZemDcRef<ZemDcRawField> field = source->getRawFieldAt(i);
    if (!field->hasValue()) continue;
    const VobUniString text = vobRawToXmlName(field->getName());
    // With namespaces on, the name carries an explicit empty URI instead of none.
    const ZemDcXmlName name = namespaces
                                  ? ZemDcXmlName(VobUniString(), text, ZemDcUri(VobUniString()))
                                  : ZemDcXmlName(text, false);
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, name, -1));
    ZemDcObjectRef xml = target->getXmlField(rc, id, options);
    // An error ends the walk, and elements filled before it remain in the target.
    if (rc.isError()) return;
    ZemDcSettable::set(rc, xml, ZemDcObjectRef(field), options);
    if (rc.isError()) return;
  }
}
