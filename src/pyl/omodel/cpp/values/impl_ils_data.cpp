#include "values/impl_ils_data.h"

#include <cstring>
#include <new>

#include "frame/method_trace.h"
#include "pyl/pyl.h"
#include "pylxtra/pyl_error_codes.h"
#include "values/ils_calls.h"

PYLO_TRACE_UNIT("PYLOILS");

VelaImplILSData::VelaImplILSData(uint32_t handle, VelaImplShareable* context, uint32_t connection,
                                 VelaKeptILSData* kept)
    : m_handle(handle), m_context(context), m_connection(connection), m_kept(kept) {
  reset(0);
  VelaImplShareable::lock(m_context);
}

VelaImplILSData::~VelaImplILSData() {
  dropCopy();
  // Else the core keeps the block until the thread's context ends. Elsewhere
  // the close is refused and would overwrite that thread's last error.
  if (m_owned && m_handle && std::this_thread::get_id() == m_maker) {
    PYLHANDLE closed = m_handle;
    pylCloseHandle(0, &closed);
  }
  VelaImplShareable::release(m_context);
}

void VelaImplILSData::reset(uint32_t options) {
  m_record = ilsRecord(options);
  m_record.ILSType = PYLILSTYPE_SERVICE;
}

void VelaImplILSData::dropCopy() {
  delete[] m_copy;
  m_copy = nullptr;
}

bool VelaImplILSData::setBuffer(void* buffer, int length, int method, Vela::ILSType type) {
  dropCopy();
  m_record.ILSType = static_cast<uint32_t>(type);
  m_record.Method = static_cast<uint32_t>(method);
  m_record.DataBuf.Status = 0;
  m_record.DataBuf.BufLen = static_cast<uint32_t>(length < 0 ? 0 : length);
  m_record.DataBuf.pBuffer = buffer;
  m_record.DataLen = m_record.DataBuf.BufLen;
  const bool made = m_handle == 0;
  bool done = pylSetILSData(&m_record, &m_handle) == 1;
  if (made && m_handle) {
    m_owned = true;
    m_maker = std::this_thread::get_id();
  }
  if (!done && remadeAfterRefusal()) {
    const bool remade = m_handle == 0;
    done = pylSetILSData(&m_record, &m_handle) == 1;
    m_owned = m_owned || (remade && m_handle);
  }
  if (done && m_owned)
    m_own.stored(m_record.ILSType, m_record.Method, buffer, m_record.DataBuf.BufLen,
                 m_record.DataLen);
  // The caller's buffer is not ours to keep pointing at.
  m_record.DataBuf = PYLBUFFER{};
  m_record.DataLen = 0;
  return done;
}

uint32_t VelaImplILSData::handleForCall() {
  if (m_owned && m_handle && std::this_thread::get_id() == m_maker && m_own.dropped(m_handle))
    remakeOwnBlock();
  // What the object reads is the copy's, whether or not the block behind
  // the handle still lives; one that cannot be made leaves the call the
  // handle, for the layer to refuse.
  uint32_t remade = 0;
  if (!m_owned && m_kept.get() && m_kept.get()->kept() && m_remade.handleFor(*m_kept.get(), remade))
    return remade;
  return m_handle;
}

bool VelaImplILSData::remadeAfterRefusal() {
  if (!m_owned || std::this_thread::get_id() != m_maker || lastReturnCode() != PYLRC_INVALID_HANDLE)
    return false;
  return remakeOwnBlock();
}

bool VelaImplILSData::remakeOwnBlock() {
  uint32_t made = 0;
  if (!m_own.remake(made)) return false;
  m_handle = made;
  // With nothing stored there is no block: the next set makes one.
  m_owned = made != 0;
  return true;
}

bool VelaImplILSData::takeCopy(const void* bytes, uint32_t size) {
  // One byte at least: empty data got are data, not a failure.
  m_copy = new (std::nothrow) uint8_t[size ? size : 1];
  if (m_copy && size) std::memcpy(m_copy, bytes, size);
  return m_copy != nullptr;
}

bool VelaImplILSData::fetchKept(uint32_t& size) {
  VelaKeptILSData::Entry entry;
  const bool got =
      m_kept.get()->read(m_record.Options & PYLIOPT_NEXT, m_record.ILSType, m_record.Method, entry);
  size = entry.length;
  if (!got || size > entry.bytes.size()) return false;
  m_record.ILSType = entry.type;
  m_record.Method = entry.method;
  return takeCopy(entry.bytes.data(), size);
}

const void* VelaImplILSData::fetch(int& length) {
  PYLO_TRACE("VelaImplILSData::getBuffer");
  length = 0;
  uint32_t size = 0;
  if (m_kept.get() && m_kept.get()->kept()) {
    fetchKept(size);
  } else {
    m_record.DataBuf = PYLBUFFER{};
    const PYLILSOPT asked = m_record;
    bool got = pylGetILSData(&m_record, m_handle) == 1;
    if (!got && remadeAfterRefusal()) {
      m_record = asked;
      got = pylGetILSData(&m_record, m_handle) == 1;
    }
    const PYLBUFFER library = m_record.DataBuf;
    size = m_record.DataLen;
    m_record.DataBuf = PYLBUFFER{};
    m_record.DataLen = 0;
    const bool whole = size == 0 || (library.pBuffer && size <= library.BufLen);
    if (got && whole) takeCopy(library.pBuffer, size);
    if (library.Status & PYLBUFFER_LIBRARY) {
      PYLBUFFER handedBack = library;
      pylFreeBuffer(0, &handedBack);
    }
  }
  if (!m_copy) {
    PYLO_WARN("Failed to get ILS data.");
    return nullptr;
  }
  length = static_cast<int>(size);
  return m_copy;
}

const void* VelaImplILSData::getBuffer(int& length, int method, Vela::ILSType type) {
  dropCopy();
  m_record.ILSType = static_cast<uint32_t>(type);
  m_record.Method = static_cast<uint32_t>(method);
  return fetch(length);
}

const void* VelaImplILSData::getNextBuffer(int& length, int& method, Vela::ILSType& type) {
  dropCopy();
  reset(PYLIOPT_NEXT);
  const void* buffer = fetch(length);
  if (buffer) {
    method = static_cast<int>(m_record.Method);
    type = static_cast<Vela::ILSType>(m_record.ILSType);
  }
  // The walk's option is its own: a later keyed read reads its key, and a
  // set is no "next" (the replace setting stays cleared).
  m_record.Options = 0;
  return buffer;
}

void VelaImplILSData::trace(VelaTraceStream& stream) const {
  stream << "buffer=" << static_cast<const void*>(m_copy) << "; m_handle=" << m_handle
         << "; m_connection=" << m_connection << "; ";
}
