// ZemDataBuffer: bytes handed in and out of the XML core. The storage is
// either lent by the caller (never freed or grown in place by the buffer)
// or the buffer's own; dataLen never exceeds bufferLen. A too-small caller
// storage is replaced by own storage when autoAlloc allows it. Errors are
// raised as VobErrorFull (ZEMRC_INVALID_BUFFER, ZEMRC_INVALID_DATALEN,
// ZEMRC_BUFFER_TOO_SMALL) and leave the buffer as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "zem_export.h"
#include "zemutil/encoding.h"

struct ZemDataBufferImpl;

class ZEM_EXPORT ZemDataBuffer {
 public:
  // No storage, autoAlloc on, default encoding.
  ZemDataBuffer();
  // Caller storage of exactly dataLen bytes, all of them data.
  ZemDataBuffer(char* buff, uint32_t dataLen);
  // Caller storage of buffLen bytes holding dataLen bytes of data.
  ZemDataBuffer(char* buff, uint32_t dataLen, uint32_t buffLen);
  // A deep copy into own storage of exactly the source's dataLen bytes.
  ZemDataBuffer(const ZemDataBuffer& other);
  // Copies the data (growing this buffer as extendBuffer does) and the
  // encoding; the storage kind and autoAlloc stay.
  ZemDataBuffer& operator=(const ZemDataBuffer& other);
  virtual ~ZemDataBuffer();

  // Makes the storage at least newLength bytes; never shrinks.
  void extendBuffer(uint32_t newLength);
  // Frees own storage and leaves the buffer without storage.
  void reset();
  void setDataLen(uint32_t dataLen);
  void set(char* buff, uint32_t dataLen);
  // Adopts caller storage (after freeing own storage).
  void set(char* buff, uint32_t dataLen, uint32_t buffLen);

  char* getBuffer() const;
  uint32_t getDataLen() const;
  uint32_t getBufferLen() const;
  bool isOwnedByUser() const;
  void setAutoAlloc(bool autoAlloc);
  bool getAutoAlloc() const;
  ZemEncoding& getEncoding() { return encoding_; }
  const ZemEncoding& getEncoding() const { return encoding_; }
  void setEncoding(const ZemEncoding& encoding) { encoding_ = encoding; }
  void trace(std::ostream& os) const;

 protected:
  // Storage operations; an override may report a larger size than asked.
  virtual char* allocate(uint32_t& size);
  virtual void deallocate(char* buff, uint32_t size);
  virtual char* reallocate(char* buff, uint32_t oldSize, uint32_t& newSize);
  // Records own storage without checks; only while no own storage is held.
  void setProtected(char* buff, uint32_t dataLen, uint32_t buffLen);

 private:
  friend class ZemCBuffIntegration;
  // Hands the storage out and leaves the buffer without storage.
  void release(char*& buff, uint32_t& buffLen, uint32_t& dataLen, bool& ownedByUser);
  // Frees own storage, then adopts the given storage as it is.
  void capture(char* buff, uint32_t buffLen, uint32_t dataLen, bool ownedByUser);
  void freeOwned();

  std::unique_ptr<ZemDataBufferImpl> impl_;
  ZemEncoding encoding_;
};
