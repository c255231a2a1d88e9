#include "values/own_ils_block.h"

#include <new>
#include <vector>

#include "pylxtra/pyl_error_codes.h"
#include "values/ils_calls.h"

void VelaOwnILSBlock::stored(uint32_t type, uint32_t method, const void* bytes, uint32_t size,
                             uint32_t length) {
  // No buffer: the layer cleared the entry (a set with the replace option).
  if (!bytes) {
    std::erase_if(m_entries, [&](const VelaKeptILSData::Entry& e) {
      return e.type == type && e.method == method;
    });
    return;
  }
  try {
    VelaKeptILSData::Entry* entry = nullptr;
    for (VelaKeptILSData::Entry& e : m_entries)
      if (e.type == type && e.method == method) entry = &e;
    if (!entry) {
      m_entries.push_back({type, method, {}, 0});
      entry = &m_entries.back();
    }
    const auto* first = static_cast<const uint8_t*>(bytes);
    entry->bytes.assign(first, first + size);
    entry->length = length;
  } catch (const std::bad_alloc&) {
    // A block made again without it would lose it unsaid.
    m_whole = false;
  }
}

bool VelaOwnILSBlock::dropped(uint32_t handle) const {
  if (m_entries.empty()) return false;
  PYLILSOPT record = ilsRecord(0);
  record.ILSType = m_entries.front().type;
  record.Method = m_entries.front().method;
  const bool held = pylGetILSData(&record, handle) == 1;
  if (record.DataBuf.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(0, &record.DataBuf);
  return !held && lastReturnCode() == PYLRC_INVALID_HANDLE;
}

bool VelaOwnILSBlock::remake(uint32_t& handle) const {
  if (!m_whole) return false;
  uint32_t made = 0;
  for (const VelaKeptILSData::Entry& entry : m_entries) {
    PYLILSOPT record = ilsRecord(PYLIOPT_REPLACE);
    record.ILSType = entry.type;
    record.Method = entry.method;
    record.DataBuf.BufLen = static_cast<uint32_t>(entry.bytes.size());
    record.DataBuf.pBuffer = const_cast<uint8_t*>(entry.bytes.data());
    record.DataLen = entry.length;
    if (pylSetILSData(&record, &made) != 1) {
      if (made) {
        PYLHANDLE closed = made;
        pylCloseHandle(0, &closed);
      }
      return false;
    }
  }
  handle = made;
  return true;
}

bool VelaOwnILSBlock::adopt(const VelaKeptILSData& kept) {
  std::vector<VelaKeptILSData::Entry> entries;
  if (!kept.entries(entries)) return false;
  m_entries = std::move(entries);
  m_whole = true;
  return true;
}
