// The children the flat plan's builder made under each element of its
// prototype target. The prototype is the builder's own: an element holds
// the children made there, in the order made, and no other, as long as its
// last child is the one made last. A new field then looks for its element
// among those of its name, not through every child, and a map of many
// elements under one parent compiles in time linear in their number.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include <string>
#include <unordered_map>
#include <vector>

class VobRc;
class ZemDcXmlElem;

class ZemFlatMadeChildren {
 public:
  // The field's element as its createElement gives it, found or made.
  xercesc::DOMElement* make(ZemDcXmlElem& field, VobRc& rc);

 private:
  struct Children {
    const xercesc::DOMElement* last = nullptr;
    bool known = true;
    // By the name texts an element is matched by, in document order.
    std::unordered_map<std::u16string, std::vector<const xercesc::DOMElement*>> byName;
  };
  // The holder's children, or null when they are not all known.
  Children* known(const xercesc::DOMElement& holder);
  void note(Children& children, const xercesc::DOMElement& holder, const xercesc::DOMElement& made);

  std::unordered_map<const xercesc::DOMElement*, Children> children_;
};
