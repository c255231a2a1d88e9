/*
 * Walks a namespace depth first, loads each definition of the checked kinds and, where a
 * validation entry is available, passes the loaded object to it. Each definition gets one line,
 * begun before the load and ended with its result. The two counters add up over all calls on one
 * checker, so repeated passes count a definition again: 2 definitions in 3 passes make 6. An error
 * that does not concern the definition itself ends the walk.
 */
#include "validation.h"

#include <iomanip>
#include <iostream>

#include "tool_support.h"
#include "vobcore/accessor_error.h"
#include "vobcore/domain_scope.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/namespace_object.h"
#include "vobcore/object.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

// Checked in this order within each namespace, so its formats are reported before its maps. Only
// these first two kinds can have a validation entry; for the others loading is the whole check.
constexpr VobDomainType kCheckedKinds[] = {VOB_DOMAIN_MESSAGE_FORMAT, VOB_DOMAIN_MESSAGE_MAP,
                                           VOB_DOMAIN_XML_ENTITY, VOB_DOMAIN_FUNCTION_LIBRARY,
                                           VOB_DOMAIN_XML_SCHEMA};

// Leaves the line open for the result and flushes it, so the name is already visible if the check
// does not return. Name "s" in ":clean" prints as ":clean:s"; in the root namespace the name
// stands alone.
void printValidating(const VobId& nameSpace, const std::u16string& name, const VobDomain& domain) {
  std::string place = vobtool::mbcs(name);
  if (!nameSpace.isRoot())
    place = nameSpace.print() +
            vobtool::mbcs(std::u16string(1, domain.parentDelim(nameSpace.domain()))) + place;
  std::cout << "Validating " << vobtool::mbcs(VobUtilityHelper::makeEntryTypeName(domain)) << " \""
            << place << "\" : " << std::flush;
}

// These codes mean that the one definition is bad and the walk can go on; other codes are raised
// again by the caller.
bool isLoadError(uint32_t code) {
  return code == VOBRC_INVALID_OBJECT || code == VOBRC_UNKNOWN_OBJECT ||
         code == VOBRC_INVALID_IDSTR;
}

}  // namespace

VobChecker::VobChecker() = default;
VobChecker::~VobChecker() = default;

// Has to run before the first namespace of a full check, because validateDefinition() takes its
// entries from the same m_validators.
void VobChecker::loadValidators() {
  VOB_TRACE_ENTRY();
  m_validators.load();
}

void VobChecker::validateNamespace(VobNamespace& nameSpace, bool withSubNamespaces, int depth) {
  VOB_TRACE_ENTRY();
  // The first namespace has depth 0, and one at exactly the limit is still checked; the next level
  // down raises, which bounds the recursion.
  if (depth > vobtool::kMaxNamespaceDepth)
    vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::ERROR,
             {"VobChecker::validateNamespace", __LINE__, __FILE__, "1.0"},
             "Namespaces nested too deep");
  for (VobDomainType kind : kCheckedKinds) validateScope(nameSpace.scope(kind));
  if (!withSubNamespaces) return;
  VobDomainScope& children = nameSpace.childScope();
  for (const std::u16string& name : children.list()) {
    // Holds the child for the whole recursive call, which receives only a plain reference.
    VobCountRef<VobObject> child = children.get(name);
    validateNamespace(static_cast<VobNamespace&>(*child), true, depth + 1);
  }
}

void VobChecker::validateScope(VobDomainScope& scope) {
  for (const std::u16string& name : scope.list()) validateDefinition(scope, name);
}

void VobChecker::validateDefinition(VobDomainScope& scope, const std::u16string& name) {
  VOB_TRACE_ENTRY();
  printValidating(scope.parentId(), name, scope.domain());
  try {
    // Loading is itself a check: a definition that cannot be built raises here and is handled by
    // the catch below.
    VobCountRef<VobObject> object = scope.get(name);
    const VobValidateFunc validate =
        scope.domainType() == VOB_DOMAIN_MESSAGE_FORMAT ? m_validators.formatEntry()
        : scope.domainType() == VOB_DOMAIN_MESSAGE_MAP  ? m_validators.mapEntry()
                                                        : nullptr;
    if (validate) {
      std::list<std::string> messages;
      object->pin();
      validate(&object->repInterface(), object.get(), &messages);
      // The entry's verdict is its message list: any message makes the definition invalid, an
      // empty list means success. The return below keeps an invalid definition from being counted
      // as valid too.
      if (!messages.empty()) {
        ++m_invalid;
        std::cout << "error" << std::endl;
        for (const std::string& message : messages) std::cout << message << std::endl;
        std::cout << std::endl;
        return;
      }
    }
    ++m_valid;
    std::cout << "success" << std::endl;
  } catch (const VobErrorFull& error) {
    // Counted before the code is tested, so the totals of a failed run include the definition that
    // ended it.
    ++m_invalid;
    if (!isLoadError(error.getReturnCode())) throw;
    std::cout << "error" << std::endl << error.getErrString() << std::endl;
  }
}

void VobChecker::printTotal(std::ostream& os, bool failed) const {
  // Each definition raises just one of the counters, so their sum is the number processed: 1 valid
  // and 1 invalid print as 2 processed, 1 invalid.
  os << "\nvobcheck " << (failed ? "failed" : "done") << "\n"
     << std::setw(6) << m_valid + m_invalid << " definition(s) processed\n";
  if (m_invalid > 0) os << std::setw(6) << m_invalid << " invalid definition(s) found\n";
  os << std::flush;
}
