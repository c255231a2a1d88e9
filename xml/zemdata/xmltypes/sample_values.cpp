// Sample texts of XML Schema types for sample messages.
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <cstdint>
#include <limits>
#include <string_view>

#include "xmltypes/check.h"
#include "zemdata/binary_value.h"
#include "zemdata/num_helper.h"
#include "zemdata/xml_type_handlers.h"
#include "zemdata/xml_type_infos.h"
#include "zemdom/schema_simple_type.h"

namespace {

using Builtin = VobSchSimpleTypeDef;
using xercesc::SchemaSymbols;

// A length facet of a schema may be huge; a sample is padded no further.
constexpr int64_t kMaxSamplePad = 65536;

// Compares characters and not pointers; a null facet name matches nothing.
bool named(const XMLCh* facet, const XMLCh* name) {
  return facet && std::u16string_view(facet) == std::u16string_view(name);
}

bool readInteger(const XMLCh* text, int64_t& value) {
  return text && ZemDcNumHelper::fromString(VobUniString(text), value);
}

// Fits the text to the first length facet of the type.
void applyLengthFacet(const ZemSchSimpleTypeDef& type, VobUniString& text) {
  for (const auto& [facet, value] : type.getFacets()) {
    const bool min = named(facet, SchemaSymbols::fgELT_MINLENGTH);
    const bool max = named(facet, SchemaSymbols::fgELT_MAXLENGTH);
    const bool exact = named(facet, SchemaSymbols::fgELT_LENGTH);
    // Facets that do not concern length are passed over; the first that does decides, and later
    // ones are not looked at.
    if (!min && !max && !exact) continue;
    int64_t n = 0;
    if (!readInteger(value, n) || n < 0) return;
    const int64_t length = text.length();
    // For the eight characters of "__city__", a minimum of 10 appends two underscores, a maximum
    // of 5 leaves "__cit", and an exact length does whichever is needed.
    if ((min || exact) && n > length)
      text.append(static_cast<uint32_t>((n < kMaxSamplePad ? n : kMaxSamplePad) - length), u'_');
    else if ((max || exact) && n < length)
      text = text.substr(0, static_cast<uint32_t>(n));
    return;
  }
}

// Moves the sample into one range facet; false when the facet needs no
// change.
bool applyRangeFacet(const XMLCh* facet, int64_t n, int64_t& sample) {
  // The limits guard the steps by one below: n + 1 is not formed at the largest int64, nor n - 1
  // at the smallest. With a sample of 1, an exclusive minimum of 5 gives 6 and an exclusive
  // maximum of 1 gives 0.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (named(facet, SchemaSymbols::fgELT_MININCLUSIVE) && sample < n) {
    sample = n;
  } else if (named(facet, SchemaSymbols::fgELT_MAXINCLUSIVE) && sample > n) {
    sample = n;
  } else if (named(facet, SchemaSymbols::fgELT_MINEXCLUSIVE) && sample <= n && n < kMax) {
    sample = n + 1;
  } else if (named(facet, SchemaSymbols::fgELT_MAXEXCLUSIVE) && sample >= n && n > kMin) {
    sample = n - 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

VobUniString ZemDcXmlSimpleTypeInfo::getSampleValue(const VobUniString& name, int32_t& counter) {
  const std::vector<const XMLCh*>& values = getSimpleTypeDef().getEnumeration();
  // An enumerated type accepts just its listed values, so the first is used as it stands and the
  // counter does not move.
  if (!values.empty()) return VobUniString(values.front());
  return getDefaultSampleValue(name, counter);
}

VobUniString ZemDcXmlStringTypeInfo::getDefaultSampleValue(const VobUniString& name,
                                                           int32_t& counter) {
  const ZemSchSimpleTypeDef& type = getSimpleTypeDef();
  const uint64_t mask = type.getBuiltinDatatype();
  // The underscores of the general form are not allowed in a language tag.
  if (mask & Builtin::DT_LANGUAGE) return VobUniString("en");
  VobUniString text("__");
  text.append(name);
  const bool isId = (mask & Builtin::DT_ID) != 0;
  // Ids must be unique in a document, so the counter goes into the text: name item with counter 7
  // gives "__item7__", and the next id gets 8. Length facets are not applied to ids, where cutting
  // this text to 6 characters would remove the number.
  if (isId) {
    text.append(VobUniString(std::to_string(counter).c_str()));
    // The caller's counter wraps rather than overflows.
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
  }
  text.append(VobUniString("__"));
  if (!isId) applyLengthFacet(type, text);
  return text;
}

VobUniString ZemDcXmlValueTypeInfo::getDefaultSampleValue(const VobUniString&, int32_t&) {
  ZemDcXmlTypeHandlerRef handler = createTypeHandler(VobFastHeapRef());
  auto& atomic = static_cast<ZemDcXmlAtomicTypeHandler&>(*handler);
  VobRc rc;
  // Parsing the sample and writing it again gives the text form the handler itself produces. There
  // is no field here, so the handler must accept null for it. A built-in sample that does not
  // parse fails the check.
  ZemDcObjectRef value = atomic.fromText(rc, nullptr, entry_.getSampleText(), ZEMDC_NONE, 0);
  ZEMDC_XML_CHECK(rc.isOk());
  return atomic.toText(rc, nullptr, value, 0);
}

VobUniString ZemDcXmlIntegerTypeInfo::getDefaultSampleValue(const VobUniString&, int32_t&) {
  const ZemSchSimpleTypeDef& type = getSimpleTypeDef();
  const uint64_t negative = Builtin::DT_NON_POSITIVE_INTEGER | Builtin::DT_NEGATIVE_INTEGER;
  // Types limited to negative or non-positive integers start at -1, since 1 is outside their
  // range.
  int64_t sample = (type.getBuiltinDatatype() & negative) ? -1 : 1;
  for (const auto& [facet, value] : type.getFacets()) {
    int64_t n = 0;
    // Stops at the first facet that moves the sample. With a maximum of 20 and then a minimum of
    // 10, the first leaves 1 alone and the second makes it 10. Facets whose value is no int64 are
    // skipped.
    if (readInteger(value, n) && applyRangeFacet(facet, n, sample)) break;
  }
  return ZemDcNumHelper::toBigInteger(VobFastHeapRef(), sample);
}

VobUniString ZemDcXmlBinaryTypeInfo::getDefaultSampleValue(const VobUniString&, int32_t&) {
  ZemDcRef<ZemDcBinary> bytes = zemDcCreate<ZemDcBinary>(VobFastHeapRef());
  bytes->setData(getEntry().getSample(), getEntry().getSampleLength());
  ZemDcXmlTypeHandlerRef handler = createTypeHandler(VobFastHeapRef());
  VobRc rc;
  ZemDcObjectRef value = bytes;
  // The sample is raw bytes, so the handler of this type chooses how they are written as text.
  return static_cast<ZemDcXmlAtomicTypeHandler&>(*handler).toText(rc, nullptr, value, 0);
}
