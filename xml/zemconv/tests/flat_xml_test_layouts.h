// Layouts of the flat reader that its tests and fuzz harness share.
#pragma once
#include <utility>
#include <vector>

#include "../flat_xml_reader.h"

namespace flat_xml_test {

// Three fields under root R: a text, an xs:int and an xs:decimal, the root
// allowed to name its schema.
inline const ZemFlatXmlLayout& typedLayout() {
  static const ZemFlatXmlLayout layout = [] {
    std::vector<ZemFlatXmlLayout::Node> nodes{{u"a", 0, 0}, {u"b", 0, 1}, {u"c", 0, 2}};
    nodes[1].typed = true;
    nodes[1].text = ZemTypedText::INT;
    nodes[2].typed = true;
    nodes[2].text = ZemTypedText::DECIMAL;
    ZemFlatXmlLayout made(u"R", std::move(nodes), 3, true);
    made.allowSchemaInstance();
    return made;
  }();
  return layout;
}

}  // namespace flat_xml_test
