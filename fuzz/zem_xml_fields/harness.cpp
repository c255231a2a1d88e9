// The XML field layer on arbitrary input: one option byte, a field path up
// to the first newline, then an XML document. The document is parsed into
// a standalone document, without a schema and with a small built-in XSD;
// the field the path names is read as text and as its own type, written
// back, assigned to and from its twin in a copy of the document, and
// removed; the groups are walked a bounded number of steps, and
// the whole document is written. A document the layer writes must parse
// again. fields.dict holds path and XML tokens for libFuzzer's -dict.
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "schema/tests/grammar_schema.h"
#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/options.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/schema_decl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

namespace {

// Option byte: document options, then lookup options.
constexpr uint8_t kNoNamespaces = 0x01;
constexpr uint8_t kOldTextFormat = 0x02;
constexpr uint8_t kBinaryHex = 0x04;
constexpr uint8_t kPreserveSpaces = 0x08;
constexpr uint8_t kExistingFirst = 0x10;
constexpr uint8_t kZeroIsScalar = 0x20;
constexpr uint8_t kRepeatingView = 0x40;
constexpr uint8_t kListDeclared = 0x80;

// Bounds that keep one input quick.
constexpr size_t kMaxDocument = 1 << 16;
constexpr uint32_t kMaxGroupCalls = 64;
constexpr uint32_t kMaxGroupDepth = 6;

// Writer options: no XML declaration, no margins.
constexpr uint32_t kPlainWrite = 0x1 | 0x4;

// Element and attribute types of every kind the layer maps: int, date,
// lists (of doubles too, whose items read as 64-bit integers by their
// texts), a union, QName, a restricted int, hexBinary, a nillable element,
// a derived type for xsi:type and a recursive element.
constexpr const char* kFieldsXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:simpleType name='ints'><xs:list itemType='xs:int'/></xs:simpleType>
  <xs:simpleType name='doubles'><xs:list itemType='xs:double'/></xs:simpleType>
  <xs:simpleType name='intOrDate'><xs:union memberTypes='xs:int xs:date'/></xs:simpleType>
  <xs:simpleType name='small'>
    <xs:restriction base='xs:int'><xs:minInclusive value='0'/><xs:maxInclusive value='99'/></xs:restriction>
  </xs:simpleType>
  <xs:complexType name='base'>
    <xs:sequence>
      <xs:element name='i' type='xs:int' minOccurs='0' maxOccurs='unbounded'/>
      <xs:element name='d' type='xs:date' minOccurs='0'/>
    </xs:sequence>
    <xs:attribute name='k' type='xs:string'/>
  </xs:complexType>
  <xs:complexType name='ext'><xs:complexContent><xs:extension base='base'>
    <xs:sequence>
      <xs:element name='l' type='ints' minOccurs='0' maxOccurs='3'/>
      <xs:element name='u' type='intOrDate' minOccurs='0' nillable='true'/>
      <xs:element name='q' type='xs:QName' minOccurs='0'/>
      <xs:element name='h' type='xs:hexBinary' minOccurs='0'/>
      <xs:element name='ld' type='doubles' minOccurs='0'/>
      <xs:element ref='r' minOccurs='0'/>
    </xs:sequence>
    <xs:attribute name='n' type='small'/>
    <xs:attribute name='t' type='xs:QName'/>
    <xs:attribute name='ls' type='ints'/>
  </xs:extension></xs:complexContent></xs:complexType>
  <xs:element name='r' type='ext'/>
  <xs:element name='b' type='base'/>
  <xs:element name='l' type='ints'/>
  <xs:element name='ld' type='doubles'/>
  <xs:element name='u' type='intOrDate' nillable='true'/>
</xs:schema>)";

// A parsed standalone document whose root element field has the built-in
// schema's global declaration of the same name; no declaration, no root
// field change.
class TypedDoc : public ZemDcXmlDocStandalone {
 public:
  TypedDoc(VobRc& rc, const uint8_t* text, size_t length, uint32_t options)
      : ZemDcXmlDocStandalone(rc, VobFastHeapRef(), text, static_cast<uint32_t>(length), nullptr,
                              options, nullptr) {
    const XERCES_CPP_NAMESPACE::DOMElement* root = getDocument()->getDocumentElement();
    const XMLCh* name = root->getLocalName() ? root->getLocalName() : root->getNodeName();
    if (root->getNamespaceURI() && *root->getNamespaceURI()) return;
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kFieldsXsd);
    zemauto_ptr<ZemXmlSchema> owned(schema);
    if (!schema->grammar()) abort();  // the built-in schema must load
    schema->adoptGlobals();
    setSchema(owned);
    const xercesc::XMLElementDecl* parsed = schema->parserElement(name);
    if (!parsed) return;
    ZemSchElementDecl* decl = ZemSchElementDecl::create(schema, *parsed);
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(getHeap(), *getRootId()));
    zemauto_ptr<ZemDcXmlElem> field(
        new (getHeap()) ZemDcXmlElemScalar(id.get(), this, this, nullptr, decl, getHeap()));
    field->setFastHeap(getHeap());
    setRoot(id, field);
  }
};

// With ZEM_FUZZ_TRACE set, what each step gave goes to stderr (for
// looking at one reproducer).
bool tracing() {
  static const bool on = std::getenv("ZEM_FUZZ_TRACE") != nullptr;
  return on;
}

void trace(const char* step, const VobRc& rc) {
  if (tracing())
    std::fprintf(stderr, "%s: rc %d %s\n", step, rc.getRc(), rc.getMsg() ? rc.getMsg() : "");
}

// A failure the layer raises is a normal outcome, unless it is an internal
// check: outside input must not reach one.
template <typename Call>
void tolerated(Call call) {
  try {
    call();
  } catch (const VobError& error) {
    if (tracing())
      std::fprintf(stderr, "raised %u: %s\n", error.getReturnCode(), error.getErrorMessage());
    if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) {
      std::fprintf(stderr, "internal check: %s\n", error.getErrorMessage());
      abort();
    }
  }
}

// Calls getNumOfFields/getFieldAt breadth first from the field, at most
// kMaxGroupCalls times in all, and reads each child as text.
void walkGroups(const ZemDcRef<ZemDcField>& start, uint32_t options, uint32_t& calls) {
  std::deque<std::pair<ZemDcRef<ZemDcField>, uint32_t>> queue;
  queue.emplace_back(start, 0);
  while (!queue.empty() && calls < kMaxGroupCalls) {
    auto [field, depth] = queue.front();
    queue.pop_front();
    auto* group = static_cast<ZemDcGroup*>(field->cast(ZEMDC_GROUP));
    if (!group) continue;
    const uint32_t count = group->getNumOfFields(options);
    for (uint32_t i = 0; i < count && calls < kMaxGroupCalls; ++i) {
      ++calls;
      VobRc rc;
      ZemDcRef<ZemDcField> child = group->getFieldAt(rc, i, options);
      if (!child) continue;
      VobRc textRc;
      child->getObjectOfType(textRc, ZEMDC_STRING, 0, child->getFastHeap());
      if (depth + 1 < kMaxGroupDepth) queue.emplace_back(child, depth + 1);
    }
  }
}

// Reads the field as text and as its own value type and writes both back.
void readAndWriteBack(const ZemDcRef<ZemDcField>& field, uint32_t options) {
  const VobFastHeapRef heap = field->getFastHeap();
  {
    VobRc rc;
    ZemDcObjectRef text = field->getObjectOfType(rc, ZEMDC_STRING, options, heap);
    trace("read text", rc);
    // An empty field gets a text that most types read, so that setting
    // creates what is missing.
    if (!text) text = zemDcCreate<ZemDcString>(heap, VobUniString(u"1"));
    VobRc setRc;
    field->set(setRc, text, options);
    trace("set text", setRc);
  }
  const ZemDcTypeId own = field->getComplexType().getValueType();
  if (own == ZEMDC_OBJECT) return;
  VobRc rc;
  ZemDcObjectRef value = field->getObjectOfType(rc, own, options, heap);
  trace("read value", rc);
  if (!value) return;
  VobRc setRc;
  field->set(setRc, value, options);
  trace("set value", setRc);
}

// The document written as UTF-8 must parse again with the same options.
void writeAndReparse(ZemDcXmlDoc& doc, uint32_t docOptions) {
  VobRc rc;
  ZemDataBuffer out;
  doc.write(rc, out, ZemEncoding("UTF-8"), kPlainWrite);
  trace("write", rc);
  if (rc.isError()) return;
  if (tracing())
    std::fprintf(stderr, "written: %.*s\n", static_cast<int>(out.getDataLen()), out.getBuffer());
  try {
    VobRc again;
    VobFastHeapRef heap = VobFastHeap::create(0);
    ZemDcRef<ZemDcXmlDocStandalone> reparsed(new (heap) ZemDcXmlDocStandalone(
        again, heap, out.getBuffer(), out.getDataLen(), "UTF-8", docOptions, nullptr));
  } catch (const VobError& error) {
    std::fprintf(stderr, "written document does not parse again (%u: %s):\n%.*s\n",
                 error.getReturnCode(), error.getErrorMessage(), static_cast<int>(out.getDataLen()),
                 out.getBuffer());
    abort();
  }
}

// A copy of the document must write as well; the field is assigned to its
// twin in the copy, to itself, and back from the twin; then the document
// is assigned to the copy while the twin is held.
void copyAndAssign(ZemDcXmlDoc& doc, const ZemDcPath* path, const ZemDcRef<ZemDcField>& field,
                   uint32_t docOptions, uint32_t lookupOptions) {
  ZemDcRef<ZemDcXmlDoc> copy(doc.clone(VobFastHeapRef(), 0));
  if (!copy) return;
  writeAndReparse(*copy, docOptions);
  if (!field || !path) return;
  VobRc rc;
  ZemDcRef<ZemDcField> twin = copy->getField(rc, *path, lookupOptions);
  trace("twin lookup", rc);
  if (twin) {
    VobRc setRc;
    twin->set(setRc, field, lookupOptions);
    trace("set twin", setRc);
  }
  VobRc selfRc;
  field->set(selfRc, field, lookupOptions);
  trace("set itself", selfRc);
  if (twin) {
    VobRc backRc;
    field->set(backRc, twin, lookupOptions);
    trace("set from twin", backRc);
  }
  // The whole document into the copy while the twin is held.
  VobRc docRc;
  copy->set(docRc, ZemDcObjectRef(static_cast<ZemDcField*>(&doc)), lookupOptions);
  trace("set document", docRc);
  if (twin) twin->setNothing();
  writeAndReparse(*copy, docOptions);
}

// The path parser reads "pi()" as a plain name; the layer's own
// processing-instruction step is made from a step named "pi()" (any
// target) or "pi(target)". Null when the text is not a path.
std::unique_ptr<ZemDcPath> parsePath(std::string_view text) {
  ZemDcPath parsed;
  VobRc rc;
  parsed.parse(rc, VobUniString(text.data(), static_cast<uint32_t>(text.size())));
  if (rc.isError()) return nullptr;
  auto path = std::make_unique<ZemDcPath>();
  for (const ZemDcPathItem* step = parsed.begin(); step != parsed.end(); ++step) {
    const std::string name = step->getField().toString();
    if (step->getType() == ZemDcPathItem::TYPE_FIELD && name.size() >= 4 &&
        name.compare(0, 3, "pi(") == 0 && name.back() == ')') {
      ZemDcPathItem pi(ZemDcPathItem::TYPE_PI);
      pi.set(ZemDcPathItem::TYPE_PI, VobUniString(name.substr(3, name.size() - 4).c_str()),
             step->getIndex(), step->getFilterName(), step->getFilterValue());
      path->push_back(pi);
    } else {
      path->push_back(*step);
    }
  }
  return path;
}

// Everything the harness does with one parsed document.
void exercise(ZemDcXmlDoc& doc, const ZemDcPath* path, uint32_t docOptions, uint32_t lookupOptions,
              uint32_t groupOptions) {
  ZemDcRef<ZemDcField> field;
  if (path) {
    VobRc rc;
    tolerated([&] { field = doc.getField(rc, *path, lookupOptions); });
    trace("lookup", rc);
  }
  uint32_t calls = 0;
  if (field) {
    tolerated([&] { readAndWriteBack(field, lookupOptions); });
    tolerated([&] { walkGroups(field, groupOptions, calls); });
  }
  tolerated([&] { walkGroups(ZemDcRef<ZemDcField>(&doc), groupOptions, calls); });
  if (tracing()) std::fprintf(stderr, "group calls: %u\n", calls);
  tolerated([&] { copyAndAssign(doc, path, field, docOptions, lookupOptions); });
  if (field) tolerated([&] { field->setNothing(); });
  tolerated([&] { writeAndReparse(doc, docOptions); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t newline = rest.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view pathText = rest.substr(0, newline);
  const std::string_view document = rest.substr(newline + 1);
  if (document.size() > kMaxDocument) return 0;

  uint32_t docOptions = 0;
  if (flags & kNoNamespaces) docOptions |= ZemDcXmlDoc::NAMESPACES_DISABLED;
  if (flags & kOldTextFormat) docOptions |= ZemDcXmlDoc::OLD_TEXT_FORMAT;
  if (flags & kBinaryHex) docOptions |= ZemDcXmlDoc::BINARY_HEX;
  if (flags & kPreserveSpaces) docOptions |= ZemDcXmlDoc::PRESERVE_SPACES;
  uint32_t lookupOptions = 0;
  if (flags & kExistingFirst) lookupOptions |= ZemDcOptions::EXISTING_CHILDREN_FIRST;
  if (flags & kZeroIsScalar) lookupOptions |= ZemDcOptions::ZERO_IS_SCALAR;
  if (flags & kRepeatingView) lookupOptions |= ZemDcOptions::REPEATING_VIEW;
  const uint32_t groupOptions = (flags & kListDeclared) ? ZemDcOptions::LIST_DECLARED_FIELDS : 0;

  std::unique_ptr<ZemDcPath> path = parsePath(pathText);
  const auto* text = reinterpret_cast<const uint8_t*>(document.data());

  // Schema-less.
  ZemDcRef<ZemDcXmlDocStandalone> plain;
  try {
    VobRc rc;
    VobFastHeapRef heap = VobFastHeap::create(0);
    plain = ZemDcRef<ZemDcXmlDocStandalone>(new (heap) ZemDcXmlDocStandalone(
        rc, heap, text, static_cast<uint32_t>(document.size()), nullptr, docOptions, nullptr));
    plain->setFastHeap(heap);
  } catch (const VobError&) {
    return 0;  // not a document
  }
  exercise(*plain, path.get(), docOptions, lookupOptions, groupOptions);
  plain = ZemDcRef<ZemDcXmlDocStandalone>();

  // Typed by the built-in schema.
  ZemDcRef<TypedDoc> typed;
  try {
    VobRc rc;
    typed = ZemDcRef<TypedDoc>(new TypedDoc(rc, text, document.size(), docOptions));
  } catch (const VobError& error) {
    if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) abort();
    return 0;
  }
  exercise(*typed, path.get(), docOptions, lookupOptions, groupOptions);
  return 0;
}
