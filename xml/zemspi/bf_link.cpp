// The business-flow link check: can every message the last component of
// the source service sends reach the first component of the target
// service, as it is or through exactly one map with the conversion exit
// configured on one side?
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "bf_domains.h"
#include "spi_errors.h"
#include "spi_names.h"
#include "vobcore/gen_object.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/repository.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/insert.h"
#include "zemfmt/fmt_cache.h"
#include "zemspi/zemspi.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace {

using zemspi::toNative;
using zemspi::toUtf16;

constexpr const char* kConversionService = "zemilsc";

// A check that fails with its own text.
struct LinkFailure {
  std::string text;
};

struct RouteEnd {
  std::string component;
};

// The sequence number as the C run time's atoi reads it (blanks, a sign,
// digits), saturated instead of overflowing.
long long sequenceOf(const std::string& number) {
  size_t at = 0;
  while (at < number.size() && (number[at] == ' ' || number[at] == '\t')) ++at;
  if (at < number.size() && number[at] == '+') ++at;
  // Clamping after each digit keeps the value at most INT_MAX, so the next step stays below 10 *
  // INT_MAX + 10 and cannot overflow long long: "99999999999" gives 2147483647. Text without
  // digits gives 0.
  long long value = 0;
  for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at)
    value = std::min<long long>(value * 10 + (number[at] - '0'), INT_MAX);
  return value;
}

// The component at the end of the route that `last` picks (the highest
// sequence number, else the lowest; the first of equal ones wins).
std::string routeComponent(const VobGenObject& service, bool last, const char* side) {
  // Each value has the form "number;component". With "1;A", "3;B" and "3;C", `last` picks B, since
  // C does not exceed the 3 already held; otherwise A is picked.
  const std::vector<std::u16string> entries = service.attrValueList("routeentry");
  if (entries.empty()) throw LinkFailure{std::string(side) + " BS has no BCs."};
  bool found = false;
  long long best = 0;
  std::string component;
  for (const std::u16string& entry : entries) {
    const std::string text = toNative(entry);
    const size_t semicolon = text.find(';');
    const std::string number = text.substr(0, semicolon);
    // Only the text before the first semicolon is checked, so the component name may hold further
    // semicolons. A minus sign is refused here, which keeps sequence numbers from being negative;
    // an empty number passes and counts as 0.
    if (semicolon == std::string::npos ||
        number.find_first_not_of(" \t+0123456789") != std::string::npos)
      throw LinkFailure{std::string(side) + " BC list is not well formed."};
    const long long sequence = sequenceOf(number);
    if (!found || (last ? sequence > best : sequence < best)) {
      found = true;
      best = sequence;
      component = text.substr(semicolon + 1);
    }
  }
  return component;
}

VobCountRef<VobObject> fetch(VobRepository& repository, const VobGenDomain& domain,
                             const std::string& name) {
  return repository.get(domain.parseId(name));
}

// Returns a reference into the counted object and does not own it, so the VobCountRef passed in
// must outlive the result. That is why callers keep each fetched object in a named local.
const VobGenObject& asGen(const VobCountRef<VobObject>& object) {
  return vobRefCast<VobGenObject>(*object);
}

// Whether the first element of the component runs the conversion service;
// `missing` is the text when the component names no element.
bool runsConversion(VobRepository& repository, const VobGenObject& component,
                    const char* missing) {
  const std::vector<std::u16string> elements = component.attrValueList("element");
  if (elements.empty()) throw LinkFailure{missing};
  const VobCountRef<VobObject> element =
      repository.get(zemspi::bfDomains().element.parseId(elements.front()));
  const std::vector<std::u16string> services = asGen(element).attrValueList("inlineservice");
  // An element without services is an ordinary "no" and not a failure, so the caller can still try
  // the other side.
  if (services.empty()) return false;
  const std::string list = toNative(services.front());
  size_t at = 0;
  // Walks the first value as a list split at blanks and commas. In "abc, zemilsc" the first word
  // spans 0 to 3 and the second 5 to 12, which matches. Whole words are compared with regard to
  // case, so "zemilsc2" does not match.
  while (at < list.size()) {
    const size_t begin = list.find_first_not_of(" ,", at);
    if (begin == std::string::npos) break;
    // The last word has no separator behind it; std::min turns the npos found there into the end
    // of the list.
    const size_t end = std::min(list.find_first_of(" ,", begin), list.size());
    if (list.compare(begin, end - begin, kConversionService) == 0) return true;
    at = end;
  }
  return false;
}

VobId componentNamespace(VobRepository& repository, const VobGenObject& component) {
  const std::vector<std::u16string> values = component.attrValueList("namespace");
  // A component without a namespace value is looked up with an empty name.
  const std::string name = values.empty() ? std::string() : toNative(values.front());
  return zemspi::namespaceId(repository, name);
}

std::string missingMap(const std::string& name) {
  return "Conversion required but map not present for " + name + " format";
}

// One message that needs a conversion: its format must exist and have
// exactly one map to one of the target's formats.
void checkConversion(VobRepository& repository, const VobId& nameSpace, const std::u16string& name,
                     const std::vector<std::string>& targets) {
  // Declared outside the try block, so that it lives as long as `def`, which is used down to the
  // error texts below.
  VobCountRef<VobObject> held;
  const VobDataDef* def = nullptr;
  try {
    def = &zemspi::findDefinition(repository, nameSpace,
                                  VobDataDefDomain::getInstance().parseId(name), held);
  } catch (const VobError& error) {
    // Only an unknown format becomes a link failure; other repository errors pass on unchanged.
    // The text uses the name as sent, because there is no definition to take an identifier from
    // yet.
    if (error.getReturnCode() == VOBRC_UNKNOWN_OBJECT) throw LinkFailure{missingMap(toNative(name))};
    throw;
  }
  std::string chosen;
  const std::vector<VobId> maps =
      VobMsgFormatManager::get(repository).findMaps(def->id(), targets, chosen, nameSpace);
  if (maps.empty()) throw LinkFailure{missingMap(toNative(def->id().toString()))};
  // No map is a LinkFailure with a plain text, while several maps are raised as a library error
  // that the handler for LinkFailure does not catch. `chosen` serves only to name the target in
  // that text.
  if (maps.size() > 1)
    zemThrow(ZEMRC_MULTIPLE_MAPS, zemGetRcName(ZEMRC_MULTIPLE_MAPS), ZEMOP_CONVERSION,
             "ZEMOP_CONVERSION",
             VobInsert::subst("More than one conversion map exists to convert from '%s' to '%s'.",
                              VobTextInsert(def->id().print()), VobTextInsert(chosen))
                 .c_str(),
             0, __LINE__, "zemSPICheckBFLink", "1.0", __FILE__, zemBuildDate(), nullptr,
             VobError::ERROR, 0, nullptr);
}

// Returns true or throws; a link that does not hold is reported by LinkFailure and not by a false
// result.
bool checkLink(std::string_view sourceName, std::string_view targetName) {
  const zemspi::BfDomains& domains = zemspi::bfDomains();
  VobRepository& repository = zemGetFmtCache().getRep();

  const VobCountRef<VobObject> sourceService =
      fetch(repository, domains.service, std::string(sourceName));
  const VobCountRef<VobObject> source = fetch(
      repository, domains.component, routeComponent(asGen(sourceService), true, "Source"));
  // The source component's namespace applies to the format and map lookups of every message, also
  // when the target component lies in another one.
  const VobId nameSpace = componentNamespace(repository, asGen(source));
  const std::vector<std::u16string> sent = asGen(source).attrValueList("outmsglist");
  // With nothing sent there is nothing to convert, and the target service is not even fetched.
  if (sent.empty()) return true;

  const VobCountRef<VobObject> targetService =
      fetch(repository, domains.service, std::string(targetName));
  const VobCountRef<VobObject> target = fetch(
      repository, domains.component, routeComponent(asGen(targetService), false, "Target"));
  const std::vector<std::u16string> accepted = asGen(target).attrValueList("messagelist");
  // An empty message list on the target sets no restriction, so the link holds without a map or a
  // conversion service.
  if (accepted.empty()) return true;

  // The map search takes native strings, while the loop below compares the UTF-16 values as read;
  // the conversion is done once for all messages.
  std::vector<std::string> targetNames;
  for (const std::u16string& name : accepted) targetNames.push_back(toNative(name));
  bool serviceFound = false;
  for (const std::u16string& message : sent) {
    if (std::find(accepted.begin(), accepted.end(), message) != accepted.end()) continue;
    // The elements are read only when the first message needs a conversion, so links without one
    // may have components without elements. The flag keeps a positive answer for later messages,
    // and a negative one throws.
    if (!serviceFound) {
      serviceFound =
          runsConversion(repository, asGen(source), "Source BC does not have BEs.") ||
          runsConversion(repository, asGen(target), "Target BC does not have BEs.");
      if (!serviceFound)
        throw LinkFailure{"Conversion is required but conversion ILS is not configured."};
    }
    // The first message that fails ends the check, so the caller gets one error text, for the
    // earliest such message in the sent list.
    checkConversion(repository, nameSpace, message, targetNames);
  }
  return true;
}

}  // namespace

extern "C" int32_t zemSPICheckBFLink(const char* sourceService, const char* targetService,
                                     char** errmsg) {
  // Cleared before anything can fail, so a caller's old pointer is not mistaken for an error text
  // after a success.
  if (errmsg) *errmsg = nullptr;
  return zemspi::guarded(errmsg, 0, [&]() -> int32_t {
    const std::string_view source = zemspi::optionalText(sourceService, "source service name");
    const std::string_view target = zemspi::optionalText(targetService, "target service name");
    if (source.empty() || target.empty()) return 1;
    try {
      return checkLink(source, target) ? 1 : 0;
    } catch (const LinkFailure& failure) {
      // The text is copied because `failure` ends with the handler, while the caller keeps the
      // message. Other exceptions leave the lambda and are left to guarded.
      zemspi::storeError(errmsg, zemspi::copyText(failure.text));
      return 0;
    }
  });
}
