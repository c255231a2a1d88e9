/*
 * Builds the message texts for the object model's errors; raising them is left to the callers.
 * Identifiers enter a text through their print form, and UTF-16 values through mbcs, which
 * converts them and can cut them to a length. checkRdf differs in that it tests a model and fills
 * in a message only when the test fails.
 */
#include "vobcore/core_error_msg.h"

#include <algorithm>

#include "vobcore/id.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/rdf/model.h"
#include "vobutil/error.h"
#include "vobutil/rtti.h"
#include "vobutil/text_conversion.h"

namespace {

// This cut counts bytes of text already converted; the two below count UTF-16 units before
// conversion.
constexpr size_t kLdapFailureCut = 400;
constexpr size_t kNameCut = 450;
constexpr size_t kKeyCut = 32;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// A cut never separates a surrogate pair, which would not convert at all.
std::string mbcs(const std::u16string& text, size_t cut = std::u16string::npos) {
  size_t length = std::min(text.size(), cut);
  // With a cut of 32 and a high surrogate at index 31, 31 units are converted. Text that fits is
  // passed on whole, even if it ends in a lone high surrogate.
  if (length < text.size() && length > 0 && isHighSurrogate(text[length - 1])) --length;
  return vobToMbcs(text.data(), static_cast<uint32_t>(length), false);
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string VobCoreErrorMsg::mgrUnknown(const VobTypeInfo& type) {
  return std::string("Unknown manager: (") + type.name() + ")";
}

std::string VobCoreErrorMsg::objDetached(const VobObjectImpl& object) {
  return "Detached object, id: (" + object.id().print() + ")";
}

std::string VobCoreErrorMsg::objUnknown(const VobId& id) {
  return "Unknown object: " + quoted(id.print());
}

// The sought identifier comes second in the arguments but first in the text.
std::string VobCoreErrorMsg::objUnknown(const VobId& context, const VobId& id) {
  return "Unknown object: " + quoted(id.print()) + ", search context: " + quoted(context.print());
}

std::string VobCoreErrorMsg::inlineObjUnknown(const VobId& context, const std::u16string& name) {
  return "Unknown inline component: " + quoted(mbcs(name)) +
         ", search context: " + quoted(context.print());
}

std::string VobCoreErrorMsg::objInvalid(const VobId& id, const std::string& detail) {
  // The detail goes on its own line behind exactly one added or existing tab; an empty detail also
  // gets the tab.
  const char* tab = !detail.empty() && detail[0] == '\t' ? "" : "\t";
  return "Invalid object: " + quoted(id.print()) + "\n" + tab + detail;
}

std::string VobCoreErrorMsg::invalidAttr(const std::string& dn, const std::string& attribute,
                                         const std::u16string& value) {
  return "Invalid LDAP attribute: " + attribute + "=[" + mbcs(value) + "]\n\tDN=[" + dn + "]";
}

std::string VobCoreErrorMsg::ldapFailure(const VobErrorFull& error) {
  return "Directory not accessible: " + error.getErrString().substr(0, kLdapFailureCut);
}

std::string VobCoreErrorMsg::apiUnsupported(const std::string& operation) {
  return "Unsupported API call: (" + operation + ")";
}

std::string VobCoreErrorMsg::rdfUnknownResType(const RdfId& type) {
  return "Unknown resource type: " + quoted(mbcs(type.name()));
}

std::string VobCoreErrorMsg::attemptSetInlineId(const std::u16string& first,
                                                const std::u16string& second) {
  return "Attempt to set inline ID name: " + quoted(mbcs(first)) +
         ", name: " + quoted(mbcs(second));
}

std::string VobCoreErrorMsg::invalidName(const std::u16string& name, uint32_t position) {
  std::u16string symbol;
  // For the name a:b and position 1 the symbol is ':'. A high surrogate brings its partner along,
  // and a position at or past the end leaves the symbol empty.
  if (position < name.size())
    symbol = name.substr(position, isHighSurrogate(name[position]) ? 2 : 1);
  return "Invalid symbol: " + quoted(mbcs(symbol)) + ", found in: " + quoted(mbcs(name, kNameCut));
}

std::string VobCoreErrorMsg::invalidIdKey(char16_t separator, const std::u16string& key) {
  return "Invalid LDAP key syntax of MDR id, [" + mbcs(std::u16string(1, separator)) +
         "] not found in [" + mbcs(key, kKeyCut) + "]";
}

bool VobCoreErrorMsg::checkRdf(const Rdf& model, std::string& message) {
  // An empty model is refused just like one with two resources; the message stays untouched on
  // success.
  if (model.resources().size() == 1) return true;
  message = "Only one resource per definition is expected";
  return false;
}
