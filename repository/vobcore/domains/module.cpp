/*
 * Keeps the list of installed modules and passes requests for factories, managers, domains and
 * special conversions along it. A module enters the list when constructed and leaves it when
 * destroyed. walk asks one module after another and stops at the first answer that is not null or
 * false. One lock guards the list in all these steps.
 */
#include "vobcore/impl/module.h"

#include <mutex>

#include "core_check.h"
#include "process_locks.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
struct ModuleListLock {};
}  // namespace

VobModule* VobModule::s_first = nullptr;

VobModule::VobModule() { installReq(); }

VobModule::~VobModule() {
  std::lock_guard<VobMutex> lock(vobCoreLock<ModuleListLock>());
  m_installed = false;
  // Follows the pointers that lead to the modules, so removing the first one updates s_first with
  // no special case.
  for (VobModule** link = &s_first; *link; link = &(*link)->m_next) {
    if (*link == this) {
      *link = m_next;
      break;
    }
  }
}

void VobModule::installReq() {
  std::lock_guard<VobMutex> lock(vobCoreLock<ModuleListLock>());
  // Without this test a second call on the first module would set m_next to the module itself, and
  // walk would never reach the end.
  if (m_installed) return;
  // New modules go to the front, so the latest one is asked first.
  m_next = s_first;
  s_first = this;
  m_installed = true;
}

// The default for a module with no conversion of its own; false makes walk go on to the next.
bool VobModule::reqRdfToXmlSpecConv(const RdfProperty&, xercesc::DOMElement&) { return false; }

template <typename Answer, typename Ask>
Answer VobModule::walk(Ask ask) {
  // Held while the modules are asked, so other threads cannot unlink one in the middle of the
  // walk.
  std::lock_guard<VobMutex> lock(vobCoreLock<ModuleListLock>());
  for (VobModule* module = s_first; module; module = module->m_next) {
    VOBCORE_CHECK(module->m_installed, "Internal error: m->m_installed");
    if (Answer answer = ask(*module)) return answer;
  }
  return Answer{};
}

VobRdfFactory* VobModule::createFactory(const VobDomain& domain) {
  return walk<VobRdfFactory*>([&](VobModule& m) { return m.reqCreateFactory(domain); });
}

VobManager* VobModule::createManager(const VobTypeInfo& type, VobRepositoryImpl& repository) {
  return walk<VobManager*>([&](VobModule& m) { return m.reqCreateManager(type, repository); });
}

bool VobModule::rdfToXmlSpecConv(const RdfProperty& property, xercesc::DOMElement& element) {
  return walk<bool>([&](VobModule& m) { return m.reqRdfToXmlSpecConv(property, element); });
}

const VobDomain& VobModule::getDomain(VobDomainType type) {
  switch (type) {
    case VOB_DOMAIN_NULL:
      return VobDomain::null();
    case VOB_DOMAIN_ROOT:
      return VobDomain::root();
    case VOB_DOMAIN_NAMESPACE:
      return VobNamespaceDomain::getInstance();
    default:
      break;
  }
  VOB_TRACE_ENTRY(<< "type(" << static_cast<int>(type) << ") ");
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Looking through loaded modules..." << std::flush;
  const VobDomain* found =
      walk<const VobDomain*>([&](VobModule& m) { return m.reqGetDomain(type); });
  // A type that no module knows gives the null domain, not an error; callers have to test for it.
  return found ? *found : VobDomain::null();
}
