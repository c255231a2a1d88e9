// Bridge entries.
#include "pylldci/typed_entries/pyl_bridge.h"

namespace {

// pylTransNone has no row: the getter and the setter hand the "none" case over separately from the
// table.
constexpr pylKeyword kTransControlWords[] = {{pylTransLocal, "local"}, {pylTransGlobal, "global"}};
constexpr const char* kTransControlNone = "none";

}  // namespace

pylBridgeImpl::pylBridgeImpl() : pylTypedEntryImpl(pylETBridge, m_sciNumAttrs, {20008, 20009}) {}

pylTransType pylBridgeImpl::transControl() const {
  return static_cast<pylTransType>(keyword(m_sciTransControl, kTransControlWords, pylTransNone));
}

bool pylBridgeImpl::setTransControl(pylTransType type) {
  return setKeyword(m_sciTransControl, type, kTransControlWords, kTransControlNone);
}

// Not const, because the helper is given queue_ to work with, the same member that setInputQ
// passes.
const pylRouteDef& pylBridgeImpl::inputQ() {
  return queueFromMembers(queue_, m_sciNetworknameLo, m_sciNetworknameHi, m_sciSubnet);
}

bool pylBridgeImpl::setInputQ(const pylRouteDef& queue) {
  return setQueueMembers(queue_, queue, m_sciNetworknameLo, m_sciNetworknameHi, m_sciSubnet);
}

// Replaces the whole list. Bad arguments are refused before anything is removed. After that a
// failure is not rolled back: with "A", null, "B" the old values are gone, "A" is stored, and the
// result is false without sorting.
bool pylBridgeImpl::setConnectedSubnets(int32_t count, const char* const* names) {
  if (!names || count < 1) return refuse();
  // Removal is tried only if a value exists, so an entry without subnets does not fail here.
  bool result = !memberText(m_sciConnectedSubnet) || removeValues(m_sciConnectedSubnet);
  for (int32_t i = 0; result && i < count; ++i) {
    pylAttribListEntry* added =
        names[i] ? attributes().store(rowName(m_sciConnectedSubnet), names[i]) : nullptr;
    if (added)
      added->setKnown();
    else
      result = false;
  }
  // A single subnet needs no ordering.
  if (result && count > 1) result = attributes().sortSome(rowName(m_sciConnectedSubnet));
  return result;
}
