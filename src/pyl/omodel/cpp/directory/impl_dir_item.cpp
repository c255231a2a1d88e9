/*
 * Holds a directory entry as copied strings, and converts it to and from the messaging layer's
 * item buffer. Reading checks that each returned text lies inside the buffer before copying it.
 * Changes to the DN or the pairs only mark the item dirty; the buffer is built when asked for and
 * reused until the next change. The item owns that block, so a pointer to it lasts only until a
 * rebuild or the item's end.
 */
#include "directory/impl_dir_item.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/method_trace.h"

PYLO_TRACE_UNIT("PYLODITM");

namespace {

uint32_t round4(size_t n) { return static_cast<uint32_t>((n + 3) & ~size_t{3}); }

// A text the messaging layer returned: it must start inside the buffer and
// end there.
bool textInside(const PYLBUFFER& buffer, const char* text) {
  const char* begin = static_cast<const char*>(buffer.pBuffer);
  if (!text || !begin || text < begin || text >= begin + buffer.BufLen) return false;
  // Only the bytes left are searched, so a text without a terminator is refused before a string
  // copy could run past the buffer.
  return std::memchr(text, '\0', static_cast<size_t>(begin + buffer.BufLen - text)) != nullptr;
}

}  // namespace

VelaImplDirItem::~VelaImplDirItem() { dropBuffer(); }

// The reset leaves a null block, which asBuffer takes as a reason to build, and a second call
// frees nothing.
void VelaImplDirItem::dropBuffer() {
  std::free(m_buffer.pBuffer);
  m_buffer = PYLBUFFER{};
}

bool VelaImplDirItem::setDN(const char* dn) {
  PYLO_TRACE("VelaImplDirItem::setDN");
  if (!dn) {
    PYLO_WARN("Got null pointer.");
    return false;
  }
  if (*dn == '\0') {
    PYLO_WARN("Got an empty string.");
    return false;
  }
  try {
    m_dn = dn;
    m_hasDn = true;
  } catch (const std::bad_alloc&) {
    // When memory runs out the item is left without a DN; the earlier one is not restored.
    m_dn.clear();
    m_hasDn = false;
    PYLO_WARN("Failed to allocate memory.");
  }
  m_dirty = true;
  return m_hasDn;
}

bool VelaImplDirItem::addAttribute(const char* name, const char* value) {
  PYLO_TRACE("VelaImplDirItem::addAttribute");
  if (!name || !value) {
    PYLO_WARN("Got null pointer.");
    return false;
  }
  try {
    // Duplicate names are kept as separate pairs. If this throws, the list is unchanged and a
    // buffer built earlier still matches it.
    m_pairs.emplace_back(name, value);
  } catch (const std::bad_alloc&) {
    PYLO_WARN("Failed to allocate object on the heap.");
    return false;
  }
  m_dirty = true;
  return true;
}

// The pointer leads into the stored pair; a later addAttribute may move the pairs and invalidate
// it.
const char* VelaImplDirItem::name(int index) const {
  if (index < 0 || index >= getNumber()) return nullptr;
  return m_pairs[static_cast<size_t>(index)].first.c_str();
}

const char* VelaImplDirItem::value(int index) const {
  if (index < 0 || index >= getNumber()) return nullptr;
  return m_pairs[static_cast<size_t>(index)].second.c_str();
}

// The name is tested first, so n counts down only on a match. With queue=Q1 and queue=Q2, n = 1
// passes Q1 and returns Q2.
const char* VelaImplDirItem::value(const char* name, int n) const {
  if (!name || n < 0) return nullptr;
  for (const auto& pair : m_pairs)
    if (pair.first == name && n-- == 0) return pair.second.c_str();
  return nullptr;
}

// Pairs are appended to those already present, so call it on a new item. After false the item may
// hold part of the entry.
bool VelaImplDirItem::fromBuffer(const PYLBUFFER& source) {
  PYLO_TRACE("VelaImplDirItem::fromBuffer");
  PYLBUFFER buffer = source;
  // Later blocks are sized from this length. An entry of DN o=ab and pair x, yz read from 52 bytes
  // is rebuilt in 80.
  m_base = buffer.BufLen;
  uint32_t count = 0;
  if (!pylDirCountAttributesEx(&buffer, &count)) {
    PYLO_WARN("Got null pointer.");
    return false;
  }
  if (count == 0) {
    PYLO_WARN("No attributes.");
    return false;
  }
  char* dn = nullptr;
  if (!pylDirGetDnEx(&buffer, &dn) || !textInside(buffer, dn)) {
    PYLO_WARN("Got null pointer.");
    return false;
  }
  setDN(dn);
  for (uint32_t i = 0; i < count; ++i) {
    char* name = nullptr;
    char* value = nullptr;
    if (!pylDirGetAttributeAtEx(&buffer, i, &name, &value) || !textInside(buffer, name) ||
        !textInside(buffer, value)) {
      VelaTraceStream text;
      text << "Failed to extract an attribute from the buffer by index " << i;
      PYLO_WARN(text.str());
      return false;
    }
    if (!addAttribute(name, value)) return false;
  }
  return true;
}

// Counts each text with its terminator, rounded up to 4, and two extra words per pair. From base
// 24, DN o=ab with pair x, yz gives 24 + 4 + 8 + 8 + 4 + 4 = 52.
uint32_t VelaImplDirItem::blockSize(uint32_t base, const char* dn,
                                    const std::vector<std::pair<std::string, std::string>>& pairs) {
  size_t size = base + 4 + round4((dn ? std::strlen(dn) : 0) + 1);
  for (const auto& pair : pairs)
    size += 8 + round4(pair.first.size() + 1) + round4(pair.second.size() + 1);
  return round4(size);
}

PYLBUFFER* VelaImplDirItem::asBuffer() {
  PYLO_TRACE("VelaImplDirItem::asBuffer");
  if (!m_dirty && m_buffer.pBuffer) {
    PYLO_NOTE("The item is not dirty.");
    return &m_buffer;
  }
  dropBuffer();
  const uint32_t size = blockSize(m_base, getDN(), m_pairs);
  void* block = std::calloc(1, size);
  if (!block) {
    VelaTraceStream text;
    text << "Failed to allocate " << size << " bytes of memory.";
    PYLO_WARN(text.str());
    return nullptr;
  }
  m_buffer = PYLBUFFER{0, size, block};
  bool built = pylDirSetDnEx(&m_buffer, getDN()) == 1;
  for (size_t i = 0; built && i < m_pairs.size(); ++i)
    built = pylDirSetItemEx(&m_buffer, m_pairs[i].first.c_str(), m_pairs[i].second.c_str()) == 1;
  if (!built) {
    dropBuffer();
    return nullptr;
  }
  // Cleared only once the DN and the pairs are in, so the next call after a failure tries again.
  m_dirty = false;
  return &m_buffer;
}

void VelaImplDirItem::trace(VelaTraceStream& stream) const {
  stream << "m_size=" << m_base << "; m_dn=" << getDN()
         << "; m_option=" << static_cast<int>(m_option) << "; m_dirty=" << static_cast<int>(m_dirty)
         << "; ";
  for (const auto& pair : m_pairs)
    stream << "[" << pair.first.c_str() << ", " << pair.second.c_str() << "]\n";
}
