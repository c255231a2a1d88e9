// The flat XML reader of a record bound to a schema's types on arbitrary
// bytes: a layout of a string, two xs:int, an xs:decimal and an xs:date
// element, spaces trimmed or kept and the schema instance's declaration on
// the root allowed or not (picked by the first byte). A document the typed
// layout reads, the same layout untyped reads too, to the same texts; each
// typed text has no space at its ends, and an xs:int or xs:decimal one is
// of its type's lexical space by the parser's own datatype check (an
// xs:int of the same value).
#include <xercesc/framework/psvi/XSValue.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flat_xml_reader.h"
#include "vobutil/text_conversion.h"

namespace {

using Node = ZemFlatXmlLayout::Node;
using xercesc::XSValue;

struct Field {
  const char16_t* name;
  ZemTypedText type;
};
constexpr Field kFields[] = {{u"s", ZemTypedText::STRING},
                             {u"i", ZemTypedText::INT},
                             {u"d", ZemTypedText::DECIMAL},
                             {u"t", ZemTypedText::DATE},
                             {u"j", ZemTypedText::INT}};
constexpr size_t kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

ZemFlatXmlLayout layoutOf(bool typed, bool trim, bool schemaInstance) {
  std::vector<Node> nodes;
  for (size_t i = 0; i < kFieldCount; ++i) {
    Node node;
    node.name = kFields[i].name;
    node.span = i;
    node.typed = typed;
    node.text = kFields[i].type;
    nodes.push_back(std::move(node));
  }
  ZemFlatXmlLayout layout(u"R", std::move(nodes), kFieldCount, trim);
  if (schemaInstance) layout.allowSchemaInstance();
  return layout;
}

struct Layouts {
  std::vector<ZemFlatXmlLayout> typed;
  std::vector<ZemFlatXmlLayout> plain;
  Layouts() {
    for (int choice = 0; choice < 4; ++choice) {
      typed.push_back(layoutOf(true, choice & 1, choice & 2));
      plain.push_back(layoutOf(false, choice & 1, choice & 2));
    }
  }
};

// Whether the parser's datatype check takes the text as the type, an
// xs:int as the value of its digits.
bool parserTakes(ZemTypedText type, const std::u16string& text) {
  XSValue::Status status = XSValue::st_Init;
  if (type == ZemTypedText::DECIMAL)
    return XSValue::validate(text.c_str(), XSValue::dt_decimal, status);
  const std::unique_ptr<XSValue> value(
      XSValue::getActualValue(text.c_str(), XSValue::dt_int, status));
  if (value == nullptr) return false;
  int64_t digits = 0;
  for (const char16_t unit : text)
    if (unit >= u'0' && unit <= u'9') digits = digits * 10 + (unit - u'0');
  return value->fData.fValue.f_int == (text[0] == u'-' ? -digits : digits);
}

[[noreturn]] void fail(const char* what, size_t field) {
  fprintf(stderr, "%s (field %zu)\n", what, field);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Layouts layouts;
  if (size < 1 || size > 64 * 1024) return 0;
  const size_t choice = data[0] % 4;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  ZemRecordPlan::Texts typed;
  const bool read = zemReadFlatXml(layouts.typed[choice], bytes, size - 1, nullptr, typed);
  ZemRecordPlan::Texts again;
  if (zemReadFlatXml(layouts.typed[choice], bytes, size - 1, nullptr, again) != read)
    fail("a second read differs", 0);
  if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "read %d\n", read);
  if (!read) return 0;
  if (again.units != typed.units || again.spans != typed.spans) fail("a second read differs", 0);
  ZemRecordPlan::Texts plain;
  if (!zemReadFlatXml(layouts.plain[choice], bytes, size - 1, nullptr, plain))
    fail("read typed, not untyped", 0);
  if (typed.spans.size() != kFieldCount || plain.spans.size() != kFieldCount)
    fail("span counts", 0);
  for (size_t i = 0; i < kFieldCount; ++i) {
    const auto [from, length] = typed.spans[i];
    if (from > typed.units.size() || length > typed.units.size() - from) fail("span outside", i);
    const std::u16string text = typed.units.substr(from, length);
    if (text != plain.units.substr(plain.spans[i].first, plain.spans[i].second))
      fail("texts differ", i);
    if (!text.empty() && (vobIsWhiteSpace(text.front()) || vobIsWhiteSpace(text.back())))
      fail("space at an end", i);
    const ZemTypedText type = kFields[i].type;
    if ((type == ZemTypedText::INT || type == ZemTypedText::DECIMAL) && !parserTakes(type, text))
      fail("not of its type", i);
  }
  return 0;
}
