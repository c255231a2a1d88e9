/*
 * Reads single properties into typed holders for all the loaders. The lowest layer turns a numeric
 * code into an RDF id and fetches a text, resource or value; the readers above it parse what they
 * get, report errors under the property's code and tell by their result whether something was
 * read. Definitions, syntax objects and loadFormat call one another, which is how inline formats
 * nest. Methods named init fill a holder from a text or resource already at hand, and those given
 * a helper leave checking it to the caller.
 */
#include <cctype>
#include <cstdlib>

#include "loader_support.h"
#include "mf_raise.h"
#include "oslayer/ascii_text.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/rdf/model.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobmf/primitive_def.h"
#include "vobutil/text_conversion.h"
#include "vobutil/xlat.h"

using namespace vobmf_loader;

namespace {

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

// The cast keeps bytes above 127 from reaching the classification as negative numbers.
bool isBlank(char c) { return osl::isAsciiSpace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

const std::u16string* VobMfFactory::getLiteral(RdfHelper& helper, int32_t code, Option option) {
  return helper.getLiteral(getId(code), option);
}

const RdfResource* VobMfFactory::getResource(RdfHelper& helper, int32_t code, Option option) {
  return helper.getResource(getId(code), option);
}

const RdfValue* VobMfFactory::getValue(RdfHelper& helper, int32_t code, Option option) {
  return helper.getValue(getId(code), option);
}

// On false the holder is untouched, so a default set beforehand survives.
bool VobMfFactory::getLiteral(VobTypeHolder<std::u16string>& holder, RdfHelper& helper,
                              int32_t code, Option option) {
  const std::u16string* text = getLiteral(helper, code, option);
  if (!text) return false;
  holder = *text;
  return true;
}

bool VobMfFactory::getChar(VobTypeHolder<char16_t>& holder, RdfHelper& helper, int32_t code,
                           Option option) {
  const std::u16string* text = getLiteral(helper, code, option);
  if (!text) return false;
  // An empty text has no character to take: it counts as absent.
  if (text->empty()) {
    propertyError(code, "empty value");
    return false;
  }
  // Only the first UTF-16 unit is taken; further ones are ignored.
  holder = (*text)[0];
  return true;
}

// Accepts blanks, an optional sign, digits and blanks again, and nothing else: " -12 " gives -12,
// while "- 12", "12a" and an empty text set an error. The holder receives either a value or an
// error, and reporting is left to the caller.
void VobMfFactory::parseInt(VobTypeHolder<int32_t>& holder, const std::u16string& text) {
  const std::string converted = mbcs(text);
  size_t at = 0;
  while (at < converted.size() && isBlank(converted[at])) ++at;
  const size_t start = at;
  if (at < converted.size() && (converted[at] == '+' || converted[at] == '-')) ++at;
  const bool negative = at > start && converted[start] == '-';
  int64_t value = 0;
  size_t digits = 0;
  bool inRange = true;
  for (; at < converted.size() && converted[at] >= '0' && converted[at] <= '9'; ++at, ++digits) {
    value = value * 10 + (converted[at] - '0');
    // Capping the value keeps the 64-bit sum from overflowing however many digits follow. The cap
    // is one above the largest int32_t because -2147483648 is still valid.
    if (value > 2147483648LL) inRange = false, value = 2147483648LL;
  }
  // The upper limit is one lower without a minus sign: 2147483648 fails here, while -2147483648
  // passes.
  if (!negative && value > 2147483647LL) inRange = false;
  while (at < converted.size() && isBlank(converted[at])) ++at;
  if (digits == 0 || !inRange || at != converted.size()) {
    holder.setError("invalid integer number: (" + converted + ")");
    return;
  }
  holder = static_cast<int32_t>(negative ? -value : value);
}

bool VobMfFactory::getInt(VobTypeHolder<int32_t>& holder, RdfHelper& helper, int32_t code,
                          Option option) {
  const std::u16string* text = getLiteral(helper, code, option);
  if (!text) return false;
  parseInt(holder, *text);
  if (holder.hasError()) propertyError(code, holder.errorInfo());
  // True means that the property was present, not that it parsed; callers that need the number
  // must ask the holder.
  return true;
}

bool VobMfFactory::getEnum(VobTypeHolder<int32_t>& holder, const VobXlatEntry& table,
                           RdfHelper& helper, int32_t code, Option option) {
  const std::u16string* text = getLiteral(helper, code, option);
  if (!text) return false;
  if (const int* value = table.lookupValue(mbcs(*text))) {
    holder = *value;
    return true;
  }
  // An unknown text in a property that is not required is passed over silently below version code
  // 320. From 320 on, and for required properties in any version, it is reported. Either way the
  // holder keeps its state.
  const bool lenient = option != RdfInterpreterScope::PROP_REQUIRED && version().code() < 320;
  if (!lenient) propertySyntaxError(getId(code), *text);
  return false;
}

// Only ever sets an error; a value that reaches the bound leaves the holder as it was.
void VobMfFactory::checkUnboundedRange(VobTypeHolder<VobRange>& holder, int32_t lbound,
                                       int32_t value) {
  if (value >= lbound) return;
  holder.setError("invalid range: min < " + std::to_string(lbound) + " (" + std::to_string(value) +
                  ")");
}

void VobMfFactory::initRange(VobTypeHolder<VobRange>& holder, const std::u16string& literal) {
  VobTypeHolder<int32_t> count;
  parseInt(count, literal);
  if (count.hasError()) {
    holder.setError(count.errorInfo());
    return;
  }
  checkUnboundedRange(holder, 0, count.value());
  // "5" gives VobRange(5), while "-1" stops at the check with "invalid range: min < 0 (-1)".
  if (!holder.hasError()) holder = VobRange(count.value());
}

// For a resource that holds nothing but the range, so the helper can be checked at once.
void VobMfFactory::initRange(VobTypeHolder<VobRange>& holder, const RdfResource& resource) {
  RdfHelper helper(resource, *this);
  initRange(holder, helper);
  helper.checkUnexpected();
}

// For callers that read more from the same resource afterwards, as loadItem does; they check the
// helper themselves.
void VobMfFactory::initRange(VobTypeHolder<VobRange>& holder, RdfHelper& helper) {
  // Either end may be left out: the lower one is then 0 and the upper one unbounded.
  VobTypeHolder<int32_t> min(0, VOBHOLDER_DEFAULT);
  VobTypeHolder<int32_t> max(VobRange::kUnbounded, VOBHOLDER_DEFAULT);
  getInt(min, helper, P_MIN, RdfInterpreterScope::PROP_OPTIONAL);
  getInt(max, helper, P_MAX, RdfInterpreterScope::PROP_OPTIONAL);
  if (min.hasError() || max.hasError()) {
    std::string text;
    // Both ends are put into one text, so a caller sees every faulty end in the holder and not
    // just the first.
    if (min.hasError()) text += "min=" + min.errorInfo() + " ";
    if (max.hasError()) text += "max=" + max.errorInfo() + " ";
    holder.setError(text);
    return;
  }
  const int32_t lower = min.value();
  const int32_t upper = max.value();
  // A minimum of 2 with a maximum of 5 passes; 5 with 2 gives "invalid range: [5,2]". Equal ends
  // are allowed.
  if (lower < 0 || upper < 0 || lower > upper) {
    holder.setError("invalid range: [" + std::to_string(lower) + "," + std::to_string(upper) + "]");
    return;
  }
  holder = VobRange(lower, upper);
}

bool VobMfFactory::getRange(VobTypeHolder<VobRange>& holder, RdfHelper& helper, int32_t code) {
  const RdfValue* value = getValue(helper, code, RdfInterpreterScope::PROP_OPTIONAL);
  if (!value) return false;
  if (value->isLiteral())
    initRange(holder, value->toLiteral()->value());
  else
    initRange(holder, *value->toResource());
  if (holder.hasError()) propertyError(code, holder.errorInfo());
  // Also true for a faulty range, whose error has been reported and stays in the holder.
  return true;
}

bool VobMfFactory::setFormatId(VobTypeHolder<VobDataDefRef>& holder, const std::u16string& text,
                               int32_t code) {
  try {
    holder = VobDataDefRef(VobDataDefDomain::getInstance().parseId(text));
  } catch (const VobErrorFull& error) {
    // Only a malformed identifier becomes a property error; any other failure goes on to the
    // caller unchanged.
    if (error.getReturnCode() != VOBRC_INVALID_IDSTR) throw;
    propertyError(code, error.what());
    return false;
  }
  return true;
}

bool VobMfFactory::getDefRef(VobTypeHolder<VobDataDefRef>& holder, RdfHelper& helper,
                             Option option) {
  const RdfValue* value = getValue(helper, P_DEFINITION, option);
  if (!value) return false;
  if (value->isLiteral()) return setFormatId(holder, value->toLiteral()->value(), P_DEFINITION);
  // The inline case re-enters loadFormat, whose depth guard limits the nesting.
  VobCountRef<VobDataDefImpl> inlined = loadFormat(*value->toResource());
  holder = VobDataDefRef(inlined.get());
  return true;
}

bool VobMfFactory::getItemRef(VobTypeHolder<VobGroupItemRef>& holder, RdfHelper& helper,
                              int32_t code) {
  const std::u16string* text = getLiteral(helper, code, RdfInterpreterScope::PROP_OPTIONAL);
  if (!text) return false;
  const std::u16string name = trimBlanks(*text);
  uint32_t position = 0;
  if (!VobDataDefDomain::getInstance().isValidName(name, &position))
    propertyError(code, VobCoreErrorMsg::invalidName(name, position));
  // An invalid name is reported but still stored, and the result is true.
  holder = VobGroupItemRef(name);
  return true;
}

bool VobMfFactory::getRestriction(VobRestriction& restriction, RdfHelper& helper, int32_t code) {
  const RdfResource* resource = getResource(helper, code, RdfInterpreterScope::PROP_OPTIONAL);
  if (!resource) return false;
  RdfHelper inner(*resource, *this);
  bool more = true;
  // Each pass takes at most one value and one predicate, and the loop ends with a pass that finds
  // neither. Two values and one predicate are added as value, predicate, value, and a third pass
  // stops the loop.
  while (more) {
    more = false;
    if (const std::u16string* value =
            getLiteral(inner, P_VALUE, RdfInterpreterScope::PROP_MULTIPLE)) {
      restriction.addValue(*value);
      more = true;
    }
    if (const std::u16string* predicate =
            getLiteral(inner, P_PREDICATE, RdfInterpreterScope::PROP_MULTIPLE)) {
      restriction.addPredicate(*predicate);
      more = true;
    }
  }
  inner.checkUnexpected();
  return true;
}

bool VobMfFactory::getSyntaxObject(VobSyntaxObjectSlot& slot, RdfHelper& helper, int32_t code,
                                   Option option) {
  const RdfValue* value = getValue(helper, code, option);
  if (!value) return false;
  if (value->isLiteral()) {
    // A plain literal is short for a syntax object that has just this text.
    slot = VobSyntaxObjectImpl(value->toLiteral()->value());
    return true;
  }
  RdfHelper inner(*value->toResource(), *this);
  initSyntaxObject(slot, inner, code);
  inner.checkUnexpected();
  return true;
}

// Tries the possible forms in a fixed order and stops at the first that fits: binary text, a
// definition with an optional value, a reference to a group item, and last a plain value. The
// order matters because a value may accompany a definition and must not be taken for a plain text
// then.
void VobMfFactory::initSyntaxObject(VobSyntaxObjectSlot& slot, RdfHelper& helper, int32_t code) {
  VobTypeHolder<int32_t> type;
  getEnum(type, VobMfXlatTables::soType(), helper, P_TYPE, RdfInterpreterScope::PROP_OPTIONAL);
  if (type.hasValue() && type.value() == VobSyntaxObjectScope::BINARY) {
    if (const std::u16string* text =
            getLiteral(helper, P_VALUE, RdfInterpreterScope::PROP_REQUIRED))
      slot = VobSyntaxObjectImpl(*text, VobSyntaxObjectScope::BINARY);
    // A binary object ends here even if its required value is missing; the slot then stays as it
    // was.
    return;
  }
  VobTypeHolder<VobDataDefRef> definition;
  if (getDefRef(definition, helper, RdfInterpreterScope::PROP_OPTIONAL)) {
    const std::u16string* text = getLiteral(helper, P_VALUE, RdfInterpreterScope::PROP_OPTIONAL);
    const VobPrimitiveDefRef primitive(definition.value());
    slot = text ? VobSyntaxObjectImpl(primitive, *text) : VobSyntaxObjectImpl(primitive);
    return;
  }
  VobTypeHolder<VobGroupItemRef> item;
  if (getItemRef(item, helper, P_ITEM)) {
    slot = VobSyntaxObjectImpl(item.value());
    return;
  }
  if (const std::u16string* text =
          getLiteral(helper, P_VALUE, RdfInterpreterScope::PROP_OPTIONAL)) {
    slot = VobSyntaxObjectImpl(*text);
    return;
  }
  const char* missing = "invalid syntax object encoding - missing property value";
  propertyError(code, missing);
  // The error is kept in the slot as well as reported, so the slot can be told from one that was
  // never given.
  slot.setError(missing);
}
