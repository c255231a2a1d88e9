// Which schema-bound documents the flat roads read and write element by
// element (zemTypedPlainElements), on XML Schemas whose text is arbitrary:
// the first byte chooses the direction, the rest is the schema of the root
// "root", paired with a record of a text s, an integer i, a packed decimal
// d and a date t. A schema is refused with a reason, or taken: then it
// names the record's items in order, each with a type its field reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/record_plan.h"
#include "zemfmt/typed_elements.h"
#include "zemmdr_fuzz_defs.h"
#include "zemmdr_fuzz_schema.h"

namespace {

using Kind = ZemRecordPlan::Kind;

struct TypedRecord : FuzzDefs {
  VobGroupDefImpl& record =
      group(u":fuzz:Typed", VobGroupDefScope::FIXED_WIDTH, VobGroupDefScope::ORDERED);
  ZemCachedFmtPtr format;
  std::vector<Kind> kinds;

  TypedRecord() {
    item(record, text(u":fuzz:s", VobRange(8)), u"s");
    item(record, binary(u":fuzz:i", VobNumberDefScope::INT32), u"i");
    auto& packed = binary(u":fuzz:d", VobNumberDefScope::PACKED_DECIMAL);
    packed.setNumberOfDigits(5);
    packed.setPointLocation(2);
    item(record, packed, u"d");
    item(record, date(u":fuzz:t", u"YYYY-MM-DD", VobRange(10)), u"t");
    format = ZemCachedFmtPtr(new ZemCachedFmt(*vobPtrCast<VobDataDef>(record.getPeer())));
    kinds = format->getPlan()->kinds();
  }
  const VobGroupDef& def() const { return *vobPtrCast<VobGroupDef>(record.getPeer()); }
};

// Whether a field of the kind reads the element's type as it stands.
bool pairs(Kind kind, ZemTypedText text) {
  switch (kind) {
    case Kind::TEXT:
      return text == ZemTypedText::STRING;
    case Kind::BINARY_NUMBER:
    case Kind::DECIMAL:
      return text == ZemTypedText::INT || text == ZemTypedText::DECIMAL;
    case Kind::DATE_TIME:
      return text == ZemTypedText::DATE;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TypedRecord typed;
  if (size < 1 || size > 65536) return 0;
  zemDomInit();
  std::unique_ptr<FuzzSchemaDefinition> definition;
  ZemCachedFmtPtr xml;
  ZemRef<ZemDcDefinition> root;
  try {
    definition = std::make_unique<FuzzSchemaDefinition>(true, fuzzWidened(data + 1, size - 1));
    xml = ZemCachedFmtPtr(new ZemCachedFmt(definition->def()));
    root = ZemDcMdrDefinition::get(xml);
  } catch (const VobError&) {
    return 0;
  }
  if (!root) return 0;
  std::vector<ZemTypedElement> elements;
  std::string reason;
  const bool toRecord = (data[0] & 1) != 0;
  bool plain = false;
  try {
    plain = zemTypedPlainElements(root->getSchTypeDef(), xml, typed.def(), typed.kinds, toRecord,
                                  elements, reason);
  } catch (const VobError&) {
    return 0;  // a schema the typed mapping refuses
  }
  if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "taken %d: %s\n", plain, reason.c_str());
  if (!plain) {
    if (reason.empty()) abort();
    return 0;
  }
  static const char16_t* const kNames[] = {u"s", u"i", u"d", u"t"};
  if (elements.size() != typed.kinds.size()) abort();
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].name != kNames[i] || !pairs(typed.kinds[i], elements[i].text)) {
      fprintf(stderr, "element %zu\n", i);
      abort();
    }
  }
  return 0;
}
