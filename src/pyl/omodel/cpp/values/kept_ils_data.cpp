#include "values/kept_ils_data.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "pyl/pyl.h"
#include "pylxtra/pyl_error_codes.h"
#include "values/ils_calls.h"

namespace {

enum class Read { Got, None, NoMemory };

// One read of the block into entry; the layer's buffer goes back at once.
Read readEntry(uint32_t handle, uint32_t options, VelaKeptILSData::Entry& entry) {
  PYLILSOPT record = ilsRecord(options);
  if (pylGetILSData(&record, handle) != 1)
    return lastReturnCode() == PYLRC_STORAGE_FAILURE ? Read::NoMemory : Read::None;
  PYLBUFFER library = record.DataBuf;
  Read result = Read::Got;
  try {
    const auto* bytes = static_cast<const uint8_t*>(library.pBuffer);
    entry.bytes.assign(bytes, bytes ? bytes + library.BufLen : bytes);
    entry.type = record.ILSType;
    entry.method = record.Method;
    entry.length = record.DataLen;
  } catch (const std::bad_alloc&) {
    result = Read::NoMemory;
  }
  if (library.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(0, &library);
  return result;
}

// The copies named under their handles; they remove themselves as they go.
struct NameTable {
  std::mutex lock;
  std::unordered_map<uint32_t, VelaKeptILSData*> copies;
};

NameTable& names() {
  // Never destroyed: copies may go after the statics at the process's end.
  static NameTable* table = new NameTable;
  return *table;
}

}  // namespace

VelaSharedRef<VelaKeptILSData> VelaKeptILSData::make(uint32_t owned) {
  auto* made = new (std::nothrow) VelaKeptILSData;
  if (made) {
    made->m_owned = owned;
    made->m_maker = std::this_thread::get_id();
  }
  VelaSharedRef<VelaKeptILSData> kept(made);
  VelaImplShareable::release(made);
  return kept;
}

VelaKeptILSData::~VelaKeptILSData() {
  if (m_name != 0) {
    NameTable& table = names();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.copies.find(m_name);
    if (found != table.copies.end() && found->second == this) table.copies.erase(found);
  }
  closeOwned();
}

void VelaKeptILSData::name(uint32_t handle, VelaKeptILSData& kept) {
  if (handle == 0) return;
  NameTable& table = names();
  std::lock_guard<std::mutex> guard(table.lock);
  if (kept.m_name != 0 && kept.m_name != handle) {
    auto earlier = table.copies.find(kept.m_name);
    if (earlier != table.copies.end() && earlier->second == &kept) table.copies.erase(earlier);
    kept.m_name = 0;
  }
  try {
    table.copies[handle] = &kept;
  } catch (const std::bad_alloc&) {
    return;  // unnamed, a reader reads the handle's block
  }
  kept.m_name = handle;
}

VelaSharedRef<VelaKeptILSData> VelaKeptILSData::named(uint32_t handle) {
  if (handle == 0) return {};
  NameTable& table = names();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.copies.find(handle);
  // A copy whose last holder let go is on its way out.
  if (found == table.copies.end() || !found->second->lockIfHeld()) return {};
  VelaSharedRef<VelaKeptILSData> kept(found->second);
  found->second->releaseInstance();
  return kept;
}

void VelaKeptILSData::disown() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_owned = 0;
}

void VelaKeptILSData::closeOwned() {
  if (m_owned == 0 || std::this_thread::get_id() != m_maker) return;
  PYLHANDLE closed = m_owned;
  m_owned = 0;
  pylCloseHandle(0, &closed);
}

bool VelaKeptILSData::keep(uint32_t handle) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_kept) return true;
  std::vector<Entry> entries;
  // A keyed read starts the block's walk at its first entry.
  Entry first;
  if (readEntry(handle, 0, first) == Read::NoMemory) return false;
  // The walk ends at the block's end, or where there is no block to read
  // (no longer): what was read is all there is.
  for (;;) {
    Entry entry;
    const Read read = readEntry(handle, PYLIOPT_NEXT, entry);
    if (read == Read::NoMemory) return false;
    if (read == Read::None) break;
    try {
      entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  m_entries = std::move(entries);
  m_kept = true;
  // Read from here on: the block is not needed any more.
  if (m_owned == handle) closeOwned();
  return true;
}

bool VelaKeptILSData::keepInto(VelaSharedRef<VelaKeptILSData>& kept, uint32_t handle) {
  // Data objects made before a late one read the layer's block while it
  // lasts.
  if (!kept.get()) kept = make();
  return kept.get() && kept.get()->keep(handle);
}

bool VelaKeptILSData::kept() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_kept;
}

bool VelaKeptILSData::entries(std::vector<Entry>& out) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_kept) return false;
  try {
    out = m_entries;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool VelaKeptILSData::read(bool next, uint32_t type, uint32_t method, Entry& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  const Entry* found = nullptr;
  if (next) {
    if (m_cursor < m_entries.size())
      found = &m_entries[m_cursor++];
    else
      m_cursor = 0;
  } else {
    m_cursor = 0;
    for (const Entry& e : m_entries)
      if (e.type == type && e.method == method) {
        found = &e;
        break;
      }
  }
  if (!found) return false;
  try {
    entry = *found;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
