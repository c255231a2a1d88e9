// The public directory classes.
#include <new>

#include "directory/impl_dir_agent.h"
#include "directory/impl_dir_item.h"
#include "frame/handle_trace.h"
#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "session/impl_client.h"
#include "session/impl_element.h"

PYLO_TRACE_UNIT("PYLODIR");

// ---- VelaDirectoryItem

VelaDirectoryItem::VelaDirectoryItem() : m_impl(new (std::nothrow) VelaImplDirItem) {}

// Takes over the reference the caller holds: nothing is locked here, yet the destructor releases
// it.
VelaDirectoryItem::VelaDirectoryItem(VelaImplDirItem* impl) : m_impl(impl) {}

VelaDirectoryItem::VelaDirectoryItem(const char* dn, const char* objClass) : VelaDirectoryItem() {
  PYLO_TRACE("VelaDirectoryItem::VelaDirectoryItem");
  PYLO_TRACE_ARGS(this, args << "dn=" << dn << "; objClass=" << objClass << "; ");
  // The delegated constructor may have failed to allocate. The object then exists without an
  // implementation, which is why the accessors test for null.
  if (!m_impl) return;
  // A null or empty DN leaves the item without one, and a null class adds no pair.
  m_impl->setDN(dn);
  m_impl->addAttribute("objectclass", objClass);
}

// Both handles share one implementation, so a change through either shows in both. The lock pairs
// with the release in the destructor.
VelaDirectoryItem::VelaDirectoryItem(const VelaDirectoryItem& other)
    : VelaTraceable(other), m_impl(other.m_impl) {
  VelaImplShareable::lock(m_impl);
}

VelaDirectoryItem& VelaDirectoryItem::operator=(const VelaDirectoryItem& other) {
  shareImpl(m_impl, other.m_impl);
  return *this;
}

VelaDirectoryItem::~VelaDirectoryItem() { VelaImplShareable::release(m_impl); }

void VelaDirectoryItem::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaDirectoryItem", this, m_impl);
}

void VelaDirectoryItem::setDN(const char* dn) {
  if (m_impl) m_impl->setDN(dn);
}

void VelaDirectoryItem::addAttribute(const char* name, const char* value) {
  if (m_impl) m_impl->addAttribute(name, value);
}

// The text belongs to the implementation and may be gone after a further setDN or once the last
// handle is destroyed.
const char* VelaDirectoryItem::dn() const { return m_impl ? m_impl->getDN() : nullptr; }

int VelaDirectoryItem::attributes() const { return m_impl ? m_impl->getNumber() : 0; }

const char* VelaDirectoryItem::attributeName(int index) const {
  return m_impl ? m_impl->name(index) : nullptr;
}

const char* VelaDirectoryItem::attributeValue(int index) const {
  return m_impl ? m_impl->value(index) : nullptr;
}

const char* VelaDirectoryItem::attributeValue(const char* name, int n) const {
  PYLO_TRACE("VelaDirectoryItem::attributeValue");
  if (!name) PYLO_WARN("Got null pointer.");
  return m_impl ? m_impl->value(name, n) : nullptr;
}

// Writes the same option as setItemMustNotExist, so the later call of the two decides.
void VelaDirectoryItem::setItemMustExist(bool on) {
  if (m_impl) m_impl->setOption(on ? Vela::StoreMustExist : Vela::StoreMustNotExist);
}

void VelaDirectoryItem::setItemMustNotExist(bool on) {
  if (m_impl) m_impl->setOption(on ? Vela::StoreMustNotExist : Vela::StoreMustExist);
}

// ---- VelaDirectoryAgent

VelaDirectoryAgent::VelaDirectoryAgent() : m_impl(new (std::nothrow) VelaImplDirAgent) {}

// The result of lookup is not available to the caller here. If the session was not connected, the
// agent has no context and its calls give 0, null or false.
VelaDirectoryAgent::VelaDirectoryAgent(VelaClient& session, const char* origin, const char* name,
                                       Vela::SearchType type, Vela::SearchOption option)
    : VelaDirectoryAgent() {
  lookup(session, origin, name, type, option);
}

VelaDirectoryAgent::VelaDirectoryAgent(VelaBusinessElement& session, const char* origin,
                                       const char* name, Vela::SearchType type,
                                       Vela::SearchOption option)
    : VelaDirectoryAgent() {
  lookup(session, origin, name, type, option);
}

// An agent is not shared and so is deleted outright; its implementation then gives up the session
// reference.
VelaDirectoryAgent::~VelaDirectoryAgent() { delete m_impl; }

void VelaDirectoryAgent::trace(VelaTraceStream& stream) const {
  traceHandle(stream, "VelaDitecoryAgent", this, m_impl);
}

namespace {
// One body for both session classes. The null tests come before the context is dereferenced, so a
// failed allocation on either side gives false.
template <class Session>
bool lookupOn(VelaImplDirAgent* agent, Session& session, const char* origin, const char* name,
              Vela::SearchType type, Vela::SearchOption option) {
  auto* context = VelaImplAccess::impl(session);
  return agent && context && agent->lookup(*context, origin, name, type, option);
}
}  // namespace

bool VelaDirectoryAgent::lookup(VelaClient& session, const char* origin, const char* name,
                                Vela::SearchType type, Vela::SearchOption option) {
  return lookupOn(m_impl, session, origin, name, type, option);
}

bool VelaDirectoryAgent::lookup(VelaBusinessElement& session, const char* origin, const char* name,
                                Vela::SearchType type, Vela::SearchOption option) {
  return lookupOn(m_impl, session, origin, name, type, option);
}

// The flag is dropped but the stored count still moves on, so a later matches(changed) does not
// report that change again.
int VelaDirectoryAgent::matches() {
  bool changed = false;
  return matches(changed);
}

int VelaDirectoryAgent::matches(bool& changed) {
  changed = false;
  return m_impl ? m_impl->getMatches(changed) : 0;
}

namespace {
// Passes the implementation's one reference to a new handle. If no handle could be made, the
// reference is released here, or the item would leak.
VelaDirectoryItem* wrapItem(VelaImplDirItem* impl) {
  if (!impl) return nullptr;
  VelaDirectoryItem* item = VelaImplAccess::adopt<VelaDirectoryItem>(impl);
  if (!item) impl->releaseInstance();
  return item;
}
}  // namespace

// The caller owns the returned handle and must delete it, as processAll does.
VelaDirectoryItem* VelaDirectoryAgent::item(int index) {
  return m_impl ? wrapItem(m_impl->getItem(index)) : nullptr;
}

VelaDirectoryItem* VelaDirectoryAgent::item(int index, bool& changed) {
  changed = false;
  return m_impl ? wrapItem(m_impl->getItem(index, changed)) : nullptr;
}

// The number of matches is taken once, and the loop keeps to it even if the directory changes
// meanwhile. The item that action refuses is not counted: with 5 matches and a refusal on the
// third, the result is 2.
int VelaDirectoryAgent::processAll() {
  bool changed = false;
  const int n = matches(changed);
  int accepted = 0;
  for (int i = 0; i < n; ++i) {
    VelaDirectoryItem* found = item(i, changed);
    // The item is null when it could not be fetched, so an overriding action must allow for that.
    // It must not delete the item or keep the pointer; a copy of the handle shares the entry and
    // may be kept.
    const bool more = action(found);
    delete found;
    if (!more) break;
    ++accepted;
  }
  return accepted;
}

// Accepts each item, so without an override processAll returns the number of matches.
bool VelaDirectoryAgent::action(VelaDirectoryItem*) { return true; }

bool VelaDirectoryAgent::deleteItem(const char* dn) { return deleteItem(dn, nullptr, nullptr); }

bool VelaDirectoryAgent::deleteItem(const char* dn, const char* userId, const char* password) {
  return m_impl && m_impl->deleteItem(dn, userId, password);
}

bool VelaDirectoryAgent::storeItem(VelaDirectoryItem& item) {
  return storeItem(item, nullptr, nullptr);
}

// The item is not const because storing may rebuild the buffer kept inside it.
bool VelaDirectoryAgent::storeItem(VelaDirectoryItem& item, const char* userId,
                                   const char* password) {
  VelaImplDirItem* impl = VelaImplAccess::impl(item);
  return m_impl && impl && m_impl->storeItem(*impl, userId, password);
}
