// Storage moving between a data buffer and a caller's ZEMBUFFER.
#include "core/live_registry.h"
#include "vobutil/trace_stream.h"
#include "zemhf/zem_hf_handles.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// The data buffer's storage, size and data length.
void traceState(VobFunctionTrace& trc, int line, const ZemDataBuffer& buffer) {
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(line) << "Flow - buffer(" << static_cast<const void*>(buffer.getBuffer()) << ") size("
                 << buffer.getBufferLen() << ") length(" << buffer.getDataLen() << ") "
                 << std::flush;
}

}  // namespace

void ZemCBuffIntegration::capture(ZemDataBuffer& buffer, ZEMBUFFER& record) const {
  VOB_TRACE_ENTRY(<< "record(" << static_cast<const void*>(record.Buffer) << ", "
                  << record.BufferLength << ", " << record.DataLength << ", " << record.Owner
                  << ") ");
  if (record.Owner == ZEMBUFFER_OWNER_LIBRARY)
    zemhf::changeBlockKind(record.Buffer, zemhf::BlockKind::CALLERS_BLOCK,
                           zemhf::BlockKind::DATA_BLOCK);
  buffer.capture(record.Buffer, record.BufferLength, record.DataLength,
                 record.Owner != ZEMBUFFER_OWNER_LIBRARY);
  record.Buffer = nullptr;
  record.BufferLength = 0;
  record.DataLength = 0;
  record.Owner = ZEMBUFFER_OWNER_LIBRARY;
  traceState(trc, __LINE__, buffer);
}

void ZemCBuffIntegration::release(ZemDataBuffer& buffer, ZEMBUFFER& record) const {
  VOB_TRACE_ENTRY(<< "record(" << static_cast<const void*>(record.Buffer) << ", "
                  << record.BufferLength << ", " << record.DataLength << ", " << record.Owner
                  << ") ");
  traceState(trc, __LINE__, buffer);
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
  if (!usersOwn)
    zemhf::changeBlockKind(storage, zemhf::BlockKind::DATA_BLOCK, zemhf::BlockKind::CALLERS_BLOCK);
}
