// The XML core parser on arbitrary bytes: the first byte picks the options
// (validation against the document's own DTD, namespaces, trimming) and
// whether the document is put into the order of a fixed schema; the rest
// is the document. A parsed document is written back as well.
#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>

#include "schema/tests/grammar_schema.h"
#include "vobutil/error.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/node_writer.h"
#include "zemdom/xml_parser.h"

// The Xerces-C leaks the grammar support suppresses are named by frames of a
// library without frame pointers: only full unwinding finds them.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

namespace {

constexpr uint8_t kWithSchema = 0x40;

const char kSchema[] = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='a'><xs:complexType><xs:sequence>
    <xs:element name='b' type='xs:int' maxOccurs='unbounded'/>
    <xs:choice minOccurs='0'><xs:element name='c' type='xs:string'/><xs:element ref='a'/></xs:choice>
    <xs:any namespace='##other' processContents='lax' minOccurs='0' maxOccurs='3'/>
  </xs:sequence><xs:attribute name='x' type='xs:string'/></xs:complexType></xs:element>
</xs:schema>)";

GrammarSchema& schema() {
  static GrammarSchema grammar(GrammarSchema::Kind::Xsd, kSchema);
  return grammar;
}

void reorder(xercesc::DOMDocument& doc) {
  xercesc::DOMElement* root = doc.getDocumentElement();
  const xercesc::XMLElementDecl* parserDecl = schema().parserElement(u"a");
  if (!root || !parserDecl) return;
  VobRc rc;
  ZemXmlElemOrdering::reorder(rc, root, ZemSchElementDecl::create(&schema(), *parserDecl),
                              &schema());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool withSchema = (data[0] & kWithSchema) != 0;
  const uint32_t options = (data[0] & (0x01 | 0x02 | 0x10 | 0x80)) | (withSchema ? 0x10 : 0);
  ZemAttrMap attrs;
  ZemElementList elements;
  ZemEncoding encoding;
  try {
    xercesc::DOMDocument* doc = zemParseDocImpl(data + 1, static_cast<uint32_t>(size - 1), options,
                                                nullptr, &attrs, &elements, nullptr, &encoding);
    try {
      if (withSchema) reorder(*doc);
      ZemDataBuffer buffer;
      zemWriteNodeImpl(doc, buffer, 0x01, &encoding);
    } catch (const VobError&) {
      // an encoding that cannot hold every character
    }
    doc->release();
  } catch (const VobError&) {
    // not well formed, or not valid
  }
  return 0;
}
