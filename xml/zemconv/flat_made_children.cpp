/*
 * Finds or makes a field's element from a remembered list of its parent's children. make() has
 * known() test that the list still matches the parent, lets the field search only the candidates
 * of its name, and has note() record the result. Once a list fails to match, fields under that
 * parent go through createElement from then on.
 */
#include "flat_made_children.h"

#include <algorithm>

#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_scalar.h"

namespace {

std::u16string textOf(const VobUniString& text) {
  return std::u16string(text.data(), text.length());
}

}  // namespace

xercesc::DOMElement* ZemFlatMadeChildren::make(ZemDcXmlElem& field, VobRc& rc) {
  const ZemDcXmlElem* parent = field.getXmlParentElem();
  const xercesc::DOMElement* holder = parent ? parent->getElement() : nullptr;
  Children* children = holder && field.canCast(ZEMDC_XMLELEMSCALAR) ? known(*holder) : nullptr;
  if (!children) return field.createElement(rc);
  static const std::vector<const xercesc::DOMElement*> none;
  const auto named =
      children->byName.find(textOf(ZemDcXmlElemBase::matchedNameText(field.getId().getName())));
  auto* single = static_cast<ZemDcXmlElemScalar*>(field.cast(ZEMDC_XMLELEMSCALAR));
  xercesc::DOMElement* made =
      single->createElementAmong(rc, named == children->byName.end() ? none : named->second);
  if (made) note(*children, *holder, *made);
  return made;
}

ZemFlatMadeChildren::Children* ZemFlatMadeChildren::known(const xercesc::DOMElement& holder) {
  const auto [at, first] = children_.try_emplace(&holder);
  Children& children = at->second;
  // Children made before the builder first saw the holder are not its own.
  if (first) children.known = holder.getLastElementChild() == nullptr;
  // A child made by plain createElement, as for a field that is no scalar, shows up here as a last
  // child that note() never recorded.
  if (children.known && holder.getLastElementChild() != children.last) children.known = false;
  return children.known ? &children : nullptr;
}

void ZemFlatMadeChildren::note(Children& children, const xercesc::DOMElement& holder,
                               const xercesc::DOMElement& made) {
  const xercesc::DOMElement* const element = &made;
  const std::u16string name = made.getNodeName();
  std::vector<const xercesc::DOMElement*>& named = children.byName[name];
  if (std::find(named.begin(), named.end(), element) != named.end()) return;  // found again
  // A new element must directly follow the one noted before it; otherwise the list would have a
  // gap or a wrong order.
  if (made.getParentNode() != &holder || holder.getLastElementChild() != element ||
      made.getPreviousElementSibling() != children.last) {
    children.known = false;
    return;
  }
  children.last = element;
  named.push_back(element);
  // A prefixed element is listed twice: p:item is found under p:item and under item.
  if (const XMLCh* local = made.getLocalName(); local && name != local)
    children.byName[local].push_back(element);
}
