// Storage moving between a data buffer and a caller's ZEMBUFFER.
#include "zemhf/zem_hf_handles.h"

void ZemCBuffIntegration::capture(ZemDataBuffer& buffer, ZEMBUFFER& record) const {
  buffer.capture(record.Buffer, record.BufferLength, record.DataLength,
                 record.Owner != ZEMBUFFER_OWNER_LIBRARY);
  record.Buffer = nullptr;
  record.BufferLength = 0;
  record.DataLength = 0;
  record.Owner = ZEMBUFFER_OWNER_LIBRARY;
}

void ZemCBuffIntegration::release(ZemDataBuffer& buffer, ZEMBUFFER& record) const {
  if (record.Owner == ZEMBUFFER_OWNER_LIBRARY && record.Buffer) {
    zemFreeZemPointer(record.Buffer);
    record.Buffer = nullptr;
  }
  char* storage = nullptr;
  uint32_t size = 0;
  uint32_t length = 0;
  bool usersOwn = false;
  buffer.release(storage, size, length, usersOwn);
  record.Buffer = storage;
  record.BufferLength = size;
  record.DataLength = length;
  record.Owner = usersOwn ? ZEMBUFFER_OWNER_USER : ZEMBUFFER_OWNER_LIBRARY;
}
