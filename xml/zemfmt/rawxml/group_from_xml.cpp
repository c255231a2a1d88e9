// A record group from an XML element by names: child elements first (the
// first of a name wins), then attributes; only names in no namespace.
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include "rawxml/assignment_support.h"
#include "vobdom/raw_names.h"
#include "zemdata/array.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_name.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/raw_group.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

// Fills a record group from the DOM node of an XML element. The constructor maps the XML form of
// each target item name to the item's index, and doAssign only reads that map, names_. doAssign
// empties the group, then walks the child elements and after them the attributes, passing each
// node that finds a field to ZemDcSettable::set. A field that already has a value counts as not
// found, so the order of the two walks decides which node wins.
constexpr const char* kFile = "zemdata/zemdcasr";
constexpr uint32_t kDocNamespaces = 0x1;

bool inNoNamespace(const xercesc::DOMNode& node) {
  const XMLCh* uri = node.getNamespaceURI();
  return !uri || !*uri;
}

// Without namespace processing the whole node name is used, prefix included. The fallback also
// covers a node that has no local name.
VobUniString nameOf(const xercesc::DOMNode& node, bool namespaces) {
  return VobUniString(namespaces && node.getLocalName() ? node.getLocalName() : node.getNodeName());
}

}  // namespace

ZemRef<ZemDcAssignment> ZemDcRawGroupFromXmlAssignment::get(VobRc& rc,
                                                            const ZemRef<ZemDcDefinition>& target,
                                                            const ZemRef<ZemDcDefinition>& source,
                                                            uint32_t options) {
  return ZemRef<ZemDcAssignment>(new ZemDcRawGroupFromXmlAssignment(rc, target, source, options));
}

ZemDcRawGroupFromXmlAssignment::ZemDcRawGroupFromXmlAssignment(
    VobRc& rc, const ZemRef<ZemDcDefinition>& target, const ZemRef<ZemDcDefinition>& source,
    uint32_t) {
  const auto& group = static_cast<const VobGroupDef&>(*target->getDataDef());
  for (uint32_t i = 0; i < group.numItems(); ++i) {
    const VobUniString name = vobRawToXmlName(VobUniString(group.itemAt(i).itemName()));
    // Names are compared after conversion, so two items with different raw names still collide if
    // both convert to the same XML name. The object is returned by get even then, so rc alone
    // tells the caller of the failure.
    if (!names_.emplace(name, i).second) {
      zemMdrSetRc(rc, ZEMRC_FIELD_NOT_UNIQUE, [&] {
        return appendFieldsInfo(("Field '" + name.toString() + "' is not unique.").c_str(), *target,
                                *source);
      });
      return;
    }
  }
}

void ZemDcRawGroupFromXmlAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                                              const ZemDcObjectRef& source,
                                              uint32_t options) const {
  ZemDcRef<ZemDcRawGroup> group;
  ZemDcRef<ZemDcXmlElem> elem;
  if (!zemMdrGroupFromElement(rc, target, source, group, elem)) return;
  // The group has been emptied by this point, so a source without a value leaves an empty record
  // and sets no error here.
  if (!elem->hasValue()) return;
  const xercesc::DOMElement* dom = elem->getElement();
  if (!dom) zemThrowCheck("elem", __LINE__, kFile);
  const auto* doc = static_cast<const ZemDcXmlDoc*>(elem->getDoc());
  const bool namespaces = doc && (doc->getOptions() & kDocNamespaces);
  const auto fieldOf = [&](const xercesc::DOMNode& node) -> ZemDcRef<ZemDcRawField> {
    if (!inNoNamespace(node)) return ZemDcRef<ZemDcRawField>();
    const auto found = names_.find(nameOf(node, namespaces));
    if (found == names_.end()) return ZemDcRef<ZemDcRawField>();
    ZemDcRef<ZemDcRawField> field = group->getRawFieldAt(found->second);
    // For children a=x1 and a=x2, the second lookup finds the field filled and gives an empty
    // reference, which both loops skip.
    return field->hasActualValue() ? ZemDcRef<ZemDcRawField>() : field;
  };
  for (const xercesc::DOMNode* child = dom->getFirstChild(); child;
       child = child->getNextSibling()) {
    if (child->getNodeType() != xercesc::DOMNode::ELEMENT_NODE) continue;
    ZemDcRef<ZemDcRawField> field = fieldOf(*child);
    if (!field) continue;
    zemauto_ptr<ZemDcXmlId> id(
        new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(child, namespaces), -1));
    ZemDcObjectRef xml = elem->getXmlField(rc, id, options);
    if (rc.isError()) return;
    // An array field takes the same-named siblings together when the first of them is met. The
    // later ones then find the field filled and are passed over.
    if (field->isArray()) {
      ZemDcRef<ZemDcArray> array(rc, xml);
      if (!array) return;
      xml = array;
    }
    ZemDcSettable::set(rc, ZemDcObjectRef(field), xml, options);
    // A child whose content matches nothing in its field is skipped, not treated as a failure.
    // This has to be tested before isError, which would end the whole assignment.
    if (rc.getRc() == static_cast<int32_t>(ZEMRC_NO_MATCHED_FIELDS)) {
      rc.setOk();
      continue;
    }
    if (rc.isError()) return;
  }
  const xercesc::DOMNamedNodeMap* attributes = dom->getAttributes();
  // A null map gives zero rounds. Otherwise the index runs down, 2, 1, 0 for three attributes, and
  // the unsigned counter is tested before it is decremented.
  for (XMLSize_t i = attributes ? attributes->getLength() : 0; i-- > 0;) {
    const xercesc::DOMNode& attribute = *attributes->item(i);
    ZemDcRef<ZemDcRawField> field = fieldOf(attribute);
    if (!field) continue;
    // Reached only while the array has no value, since an array filled by child elements is no
    // longer returned by fieldOf.
    if (field->isArray()) {
      zemMdrSetRc(rc, ZEMRC_CONVERSION_FAILED, [&] {
        return "Cannot set " + nameOf(attribute, namespaces).toString() + " attribute to an array.";
      });
      return;
    }
    zemauto_ptr<ZemDcXmlId> id(
        new ZemDcXmlId(ZemDcXmlId::ID_ATTR, ZemDcXmlName(&attribute, namespaces), -1));
    ZemDcObjectRef xml = elem->getXmlField(rc, id, options);
    if (rc.isError()) return;
    ZemDcSettable::set(rc, ZemDcObjectRef(field), xml, options);
    if (rc.isError()) return;
  }
}
