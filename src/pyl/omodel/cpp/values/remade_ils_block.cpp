#include "values/remade_ils_block.h"

#include "pyl/pyl.h"

VelaRemadeILSBlock::~VelaRemadeILSBlock() { forget(); }

void VelaRemadeILSBlock::forget() {
  if (m_handle != 0 && std::this_thread::get_id() == m_maker) {
    PYLHANDLE closed = m_handle;
    pylCloseHandle(0, &closed);
  }
  m_handle = 0;
  m_filled = false;
}

bool VelaRemadeILSBlock::handleFor(const VelaKeptILSData& kept, uint32_t& handle) {
  const std::thread::id here = std::this_thread::get_id();
  if (m_handle != 0 && here == m_maker) {
    if (!m_entries.dropped(m_handle)) {
      handle = m_handle;
      return true;
    }
    m_handle = 0;  // it went with the thread's last connection
  }
  // A kept copy holds what it read once and for all.
  if (!m_filled && !m_entries.adopt(kept)) return false;
  m_filled = true;
  uint32_t made = 0;
  if (!m_entries.remake(made)) return false;
  // One of another thread cannot be closed here: the layer keeps it until
  // that thread's end.
  m_handle = made;
  m_maker = here;
  handle = made;
  return true;
}
