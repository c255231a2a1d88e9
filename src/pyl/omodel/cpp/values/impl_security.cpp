#include "values/impl_security.h"

#include <cstdlib>
#include <cstring>

#include "frame/method_trace.h"

PYLO_TRACE_UNIT("PYLOSEC");

namespace {

uint32_t paddedTo4(size_t length) { return static_cast<uint32_t>((length + 3) & ~size_t{3}); }

void putWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

// Security data may be secrets: their bytes are cleared before they go.
void wipe(std::vector<uint8_t>& data) {
  if (!data.empty()) explicit_bzero(data.data(), data.size());
}

}  // namespace

VelaImplSecurity::~VelaImplSecurity() { clear(); }

bool VelaImplSecurity::setBuffer(int type, const void* data, int length) {
  if (m_cloned || length < 0 || (!data && length > 0)) return false;
  try {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + length);
    for (Item& item : m_items)
      if (item.type == type) {
        item.data.swap(copy);
        wipe(copy);
        return true;
      }
    m_items.push_back(Item{type, std::move(copy)});
    return true;
  } catch (...) {
    return false;
  }
}

void VelaImplSecurity::clear() {
  for (Item& item : m_items) wipe(item.data);
  m_items.clear();
  dropRecord();
  m_cloned = false;
}

void VelaImplSecurity::dropRecord() {
  if (m_pSecDef) explicit_bzero(m_pSecDef, m_total);
  std::free(m_pSecDef);
  m_pSecDef = nullptr;
  m_total = 0;
}

bool VelaImplSecurity::build() {
  dropRecord();
  if (m_items.empty()) return true;
  size_t total = sizeof(PYLSECDEF);
  for (const Item& item : m_items) total += sizeof(PYLSECHDR) + paddedTo4(item.data.size());
  if (total > UINT32_MAX) return false;
  auto* block = static_cast<uint8_t*>(std::calloc(1, total));
  if (!block) return false;
  putWord(block, PYLSECDEF_SIGNATURE);
  putWord(block + 4, 1);
  putWord(block + 8, static_cast<uint32_t>(m_items.size()));
  putWord(block + 12, static_cast<uint32_t>(total));
  uint8_t* at = block + sizeof(PYLSECDEF);
  for (const Item& item : m_items) {
    putWord(at, PYLSECHDR_SIGNATURE);
    putWord(at + 4, 1);
    putWord(at + 8, static_cast<uint32_t>(item.type));
    putWord(at + 12, static_cast<uint32_t>(item.data.size()));
    if (!item.data.empty()) std::memcpy(at + sizeof(PYLSECHDR), item.data.data(), item.data.size());
    at += sizeof(PYLSECHDR) + paddedTo4(item.data.size());
  }
  m_pSecDef = block;
  m_total = static_cast<uint32_t>(total);
  return true;
}

VelaImplSecurity::operator PYLSECDEF*() {
  PYLO_TRACE("VelaImplSecurity::operator PYLSECDEF*");
  if (!m_cloned) {
    if (m_items.empty()) PYLO_NOTE("No items.");
    if (!build()) return nullptr;
  }
  return reinterpret_cast<PYLSECDEF*>(m_pSecDef);
}

bool VelaImplSecurity::populate(VelaImplSecurity& target) {
  if (&target == this) return true;
  if (!m_cloned && !build()) return false;
  target.clear();
  target.m_cloned = true;
  if (!m_pSecDef) return true;
  target.m_pSecDef = static_cast<uint8_t*>(std::malloc(m_total));
  if (!target.m_pSecDef) return false;
  std::memcpy(target.m_pSecDef, m_pSecDef, m_total);
  target.m_total = m_total;
  return true;
}

void VelaImplSecurity::trace(VelaTraceStream& stream) const {
  stream << "m_pSecDef=" << static_cast<const void*>(m_pSecDef) << "; m_total=" << m_total
         << "; m_cloned=" << static_cast<int>(m_cloned) << "; items: ";
  for (const Item& item : m_items)
    stream << "[" << item.type << "," << static_cast<const void*>(item.data.data()) << ","
           << static_cast<unsigned long>(item.data.size()) << "] ";
}
