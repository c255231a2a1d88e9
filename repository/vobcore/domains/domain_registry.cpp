// The registry of domain instances by type id, built on first use.
#include <mutex>
#include <vector>

#include "core_check.h"
#include "process_locks.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/module.h"

namespace {

// Indexes below this belong to the fixed domain types; numbers given out at run time start here.
constexpr int32_t kFirstFreeIndex = 10;

struct DomainRegistry {
  VobMutex mutex;
  int32_t nextIndex = kFirstFreeIndex;
  // Begins with ten empty slots, one for each fixed index.
  std::vector<const VobDomain*> domains = std::vector<const VobDomain*>(kFirstFreeIndex);
};

DomainRegistry& registry() {
  static VobPoolCtrl ctrl;
  return vobCoreSingleton<DomainRegistry>(ctrl, [] { return new DomainRegistry; });
}

}  // namespace

// Gives the next free index, one past the last one handed out, so it is 10 while no domain has
// asked for a number.
int32_t VobDomainTypeId::maxIndex() {
  DomainRegistry& list = registry();
  std::lock_guard<VobMutex> lock(list.mutex);
  return list.nextIndex;
}

void VobDomain::registerInstance() {
  VOBCORE_CHECK(m_type != VOB_DOMAIN_GENERIC || !m_typeId,
                "Internal error: m_type != VOB_DOMAIN_GENERIC || !m_typeId");
  DomainRegistry& list = registry();
  std::lock_guard<VobMutex> lock(list.mutex);
  // Only a domain without an id takes a number, the first 10 and the next 11. Taking it under the
  // lock keeps two threads from getting the same one.
  if (!m_typeId) m_typeId = VobDomainTypeId(list.nextIndex++);
  const size_t index = static_cast<size_t>(m_typeId.typeIndex());
  if (list.domains.size() <= index) list.domains.resize(index + 1);
  // One instance per index: a second domain of the same type is refused, not put in place of the
  // first.
  VOBCORE_CHECK(!list.domains[index], "Internal error: !dl[tIndex]");
  list.domains[index] = this;
}

const VobDomain& VobDomain::getInstance(VobDomainType type) {
  VOBCORE_CHECK(type < VOB_DOMAIN_LAST, "Internal error: type < VOB_DOMAIN_LAST");
  return VobModule::getDomain(type);
}

const VobDomain& VobDomain::getInstance(VobDomainTypeId typeId) {
  VOBCORE_CHECK(static_cast<bool>(typeId), "Internal error: typeId");
  const int32_t index = typeId.typeIndex();
  // Fixed types are looked up by type instead of in the list, so a built-in one can still be
  // created on demand. This also keeps negative indexes away from the cast to size_t below.
  if (index < kFirstFreeIndex) return VobModule::getDomain(static_cast<VobDomainType>(index));
  DomainRegistry& list = registry();
  std::lock_guard<VobMutex> lock(list.mutex);
  // An empty entry is refused alike rather than dereferenced.
  VOBCORE_CHECK(static_cast<size_t>(index) < list.domains.size() && list.domains[index],
                "Internal error: i >=0 && i < m_domainList.size()");
  return *list.domains[index];
}
