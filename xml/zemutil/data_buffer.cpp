// Data buffers over caller storage or storage of their own.
#include "zemutil/data_buffer.h"

#include <cstring>

#include "vobutil/allocation.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

// The storage state that every operation keeps in step: dataLen is the used part of bufferLen, and
// ownedByUser marks storage that must not be freed here.
struct ZemDataBufferImpl {
  uint32_t dataLen = 0;
  bool autoAlloc = true;
  char* buffer = nullptr;
  uint32_t bufferLen = 0;
  bool ownedByUser = false;
};

namespace {

constexpr const char* kDataTooLong = "Data length is greater than the buffer length.";

[[noreturn]] void raiseBufferError(uint32_t returnCode, VobError::ErrorType type,
                                   const char* message, const char* function, int line) {
  zemThrow(returnCode, zemGetRcName(returnCode), VOB_RC(ZEMOP_HFAPI), message, 0, line, function,
           "$Revision: 1.3 $", "zemdata/zembuff", zemBuildDate(), nullptr, type, 0, nullptr);
}

// A null pointer passes only with both lengths 0, which describes an empty buffer.
void checkStorage(const char* buff, uint32_t dataLen, uint32_t buffLen, const char* function,
                  int line) {
  if (dataLen > buffLen)
    raiseBufferError(ZEMRC_INVALID_BUFFER, VobError::API, kDataTooLong, function, line);
  if (!buff && buffLen != 0)
    raiseBufferError(ZEMRC_INVALID_BUFFER, VobError::API, "The buffer pointer is null.", function,
                     line);
}

}  // namespace

ZemDataBuffer::ZemDataBuffer() : impl_(std::make_unique<ZemDataBufferImpl>()) {}

ZemDataBuffer::ZemDataBuffer(char* buff, uint32_t dataLen)
    : ZemDataBuffer(buff, dataLen, dataLen) {}

// The delegated constructor has finished before the check, so impl_ exists for capture, and the
// destructor runs if the check raises.
ZemDataBuffer::ZemDataBuffer(char* buff, uint32_t dataLen, uint32_t buffLen) : ZemDataBuffer() {
  VOB_TRACE_ENTRY(<< "this(" << this << ") buff(" << static_cast<void*>(buff) << ") dataLen("
                  << dataLen << ") buffLen(" << buffLen << ") ");
  checkStorage(buff, dataLen, buffLen, "ZemDataBuffer::ZemDataBuffer", __LINE__);
  capture(buff, buffLen, dataLen, buff != nullptr);
}

// Takes the used bytes only, into storage of its own, even when the other buffer lies over a
// caller's storage. The autoAlloc setting isn't copied and starts as true.
ZemDataBuffer::ZemDataBuffer(const ZemDataBuffer& other) : ZemDataBuffer() {
  encoding_ = other.encoding_;
  if (other.impl_->dataLen == 0) return;
  extendBuffer(other.impl_->dataLen);
  std::memcpy(impl_->buffer, other.impl_->buffer, other.impl_->dataLen);
  impl_->dataLen = other.impl_->dataLen;
}

// Reuses the present storage when it is large enough, so a buffer over caller storage writes into
// that storage. If that storage is too small and autoAlloc is off, extendBuffer raises before
// anything has changed. The target keeps its own autoAlloc setting.
ZemDataBuffer& ZemDataBuffer::operator=(const ZemDataBuffer& other) {
  if (this == &other) return *this;
  extendBuffer(other.impl_->dataLen);
  if (other.impl_->dataLen != 0)
    std::memcpy(impl_->buffer, other.impl_->buffer, other.impl_->dataLen);
  // Must follow extendBuffer, as setDataLen refuses a length above bufferLen.
  setDataLen(other.impl_->dataLen);
  encoding_ = other.encoding_;
  return *this;
}

ZemDataBuffer::~ZemDataBuffer() {
  // Virtual calls here reach this class's storage operations: a derived
  // buffer empties itself in its own destructor.
  freeOwned();
}

// Makes room for newLength bytes in total, not for that many more, and never shrinks. The used
// bytes and dataLen are kept.
void ZemDataBuffer::extendBuffer(uint32_t newLength) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") newLength(" << newLength << ") ");
  ZemDataBufferImpl& state = *impl_;
  if (newLength <= state.bufferLen) return;
  if (state.buffer && state.ownedByUser) {
    // autoAlloc only decides whether caller storage may be left behind; storage owned by this
    // object grows whatever the setting.
    if (!state.autoAlloc)
      raiseBufferError(ZEMRC_BUFFER_TOO_SMALL, VobError::TRANSIENT,
                       "The user buffer is too small to fit the data and auto-allocation is not "
                       "allowed.",
                       "ZemDataBuffer::extendBuffer", __LINE__);
    // The size goes by reference, so the storage operation can change it, and bufferLen records
    // what comes back.
    uint32_t size = newLength;
    char* own = allocate(size);
    if (state.dataLen != 0) std::memcpy(own, state.buffer, state.dataLen);
    // The caller's block is left unfreed, and later writes no longer reach it.
    state.buffer = own;
    state.bufferLen = size;
    state.ownedByUser = false;
  } else if (state.buffer) {
    uint32_t size = newLength;
    // The block may move, so a pointer taken from getBuffer earlier must be fetched again.
    state.buffer = reallocate(state.buffer, state.bufferLen, size);
    state.bufferLen = size;
  } else {
    uint32_t size = newLength;
    state.buffer = allocate(size);
    state.bufferLen = size;
    state.ownedByUser = false;
  }
}

// Storage of its own is freed, caller storage is merely let go; autoAlloc and the encoding stay as
// they were.
void ZemDataBuffer::reset() { freeOwned(); }

// Moves the end mark only: it neither grows the storage nor clears bytes. To lengthen the data
// past bufferLen, call extendBuffer first.
void ZemDataBuffer::setDataLen(uint32_t dataLen) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") dataLen(" << dataLen << ") ");
  if (dataLen > impl_->bufferLen)
    raiseBufferError(ZEMRC_INVALID_DATALEN, VobError::API, kDataTooLong,
                     "ZemDataBuffer::setDataLen", __LINE__);
  impl_->dataLen = dataLen;
}

void ZemDataBuffer::set(char* buff, uint32_t dataLen) { set(buff, dataLen, dataLen); }

// The check comes before capture, so a refused call leaves the present buffer as it was. buff must
// not point into storage this object owns, because capture frees that first.
void ZemDataBuffer::set(char* buff, uint32_t dataLen, uint32_t buffLen) {
  VOB_TRACE_ENTRY(<< "this(" << this << ") buff(" << static_cast<void*>(buff) << ") dataLen("
                  << dataLen << ") buffLen(" << buffLen << ") ");
  checkStorage(buff, dataLen, buffLen, "ZemDataBuffer::set", __LINE__);
  capture(buff, buffLen, dataLen, buff != nullptr);
}

char* ZemDataBuffer::getBuffer() const { return impl_->buffer; }
uint32_t ZemDataBuffer::getDataLen() const { return impl_->dataLen; }
uint32_t ZemDataBuffer::getBufferLen() const { return impl_->bufferLen; }
bool ZemDataBuffer::isOwnedByUser() const { return impl_->ownedByUser; }
void ZemDataBuffer::setAutoAlloc(bool autoAlloc) { impl_->autoAlloc = autoAlloc; }
bool ZemDataBuffer::getAutoAlloc() const { return impl_->autoAlloc; }

void ZemDataBuffer::trace(std::ostream& os) const {
  os << "ZemDataBuffer("
     << "this"
     << "(" << static_cast<const void*>(this) << ") "
     << ","
     << "buffer(" << static_cast<const void*>(impl_->buffer) << "),"
     << "dataLen(" << impl_->dataLen << "),"
     << "bufferLen(" << impl_->bufferLen << "),"
     << "isOwnedByUser(" << (impl_->ownedByUser ? 1 : 0) << "),"
     << "autoAlloc(" << (impl_->autoAlloc ? 1 : 0) << ")";
}

char* ZemDataBuffer::allocate(uint32_t& size) { return static_cast<char*>(vobMalloc(size)); }

void ZemDataBuffer::deallocate(char* buff, uint32_t) { vobFree(buff); }

char* ZemDataBuffer::reallocate(char* buff, uint32_t, uint32_t& newSize) {
  return static_cast<char*>(vobRealloc(buff, newSize));
}

// Doesn't free the former buffer, and marks the new one as owned here, so buff must be storage
// that deallocate can free.
void ZemDataBuffer::setProtected(char* buff, uint32_t dataLen, uint32_t buffLen) {
  impl_->buffer = buff;
  impl_->dataLen = dataLen;
  impl_->bufferLen = buffLen;
  impl_->ownedByUser = false;
}

// Gives the storage away and leaves this object empty. When ownedByUser comes back false, freeing
// the block is now up to the receiver.
void ZemDataBuffer::release(char*& buff, uint32_t& buffLen, uint32_t& dataLen, bool& ownedByUser) {
  buff = impl_->buffer;
  buffLen = impl_->bufferLen;
  dataLen = impl_->dataLen;
  ownedByUser = impl_->ownedByUser;
  // Only forgets the pointer; freeOwned here would free the block just handed out.
  setProtected(nullptr, 0, 0);
}

void ZemDataBuffer::capture(char* buff, uint32_t buffLen, uint32_t dataLen, bool ownedByUser) {
  freeOwned();
  impl_->buffer = buff;
  impl_->bufferLen = buffLen;
  impl_->dataLen = dataLen;
  impl_->ownedByUser = ownedByUser;
}

// Clearing the fields makes a second call harmless, as when the destructor runs after reset.
void ZemDataBuffer::freeOwned() {
  ZemDataBufferImpl& state = *impl_;
  if (state.buffer && !state.ownedByUser) deallocate(state.buffer, state.bufferLen);
  state.buffer = nullptr;
  state.dataLen = 0;
  state.bufferLen = 0;
  state.ownedByUser = false;
}
