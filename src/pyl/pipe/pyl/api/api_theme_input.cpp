#include "api/api_theme_input.h"

#include <algorithm>
#include <cstring>

#include "api/api_checks.h"
#include "core/buffer_blocks.h"
#include "core/byte_words.h"
#include "core/memory_block.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::themein {
namespace {

constexpr uint64_t kEntryHead = 20;

const uint8_t* bytesOf(const PYLBUFFER& record) {
  return static_cast<const uint8_t*>(record.pBuffer);
}

int32_t refuse(int32_t position, const char* text) {
  return refuseArgument(PYLRC_INVALID_PARAMETER, position, text);
}

}  // namespace

int32_t holds(const PYLBUFFER& record, uint64_t size) {
  if (record.pBuffer && record.BufLen >= size) return 1;
  return refuse(12, "Supplied buffer is shorter than its record");
}

int32_t walkTrailerList(const PYLBUFFER& list,
                        const std::function<int32_t(const Trailer&)>& store) {
  if (!list.pBuffer || list.BufLen < 8) return refuse(1, "Buffer Not Long Enough for Header");
  const uint8_t* data = bytesOf(list);
  if (loadWord(data) > 1) return refuse(2, "Header has wrong version");
  const uint32_t count = loadWord(data + 4);
  uint64_t left = list.BufLen - 8;
  uint64_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (left < kEntryHead) return refuse(3, "Buffer Not Long Enough for Data");
    const uint8_t* entry = data + at;
    const uint32_t length = loadWord(entry + 16);
    left -= kEntryHead;
    if (left < length) return refuse(4, "Buffer Not Long Enough for Trailer");
    if (loadWord(entry) > 1) return refuse(5, "Wrong version of header");
    if (!store(Trailer{loadWord(entry + 4), loadWord(entry + 8), entry + kEntryHead, length}))
      return 0;
    const uint64_t padded = roundUp4(length);
    left = left > padded ? left - padded : 0;
    at += kEntryHead + padded;
  }
  return 1;
}

int32_t readConfirm(const PYLBUFFER& record, uint32_t& coa, uint32_t& cod) {
  if (!record.pBuffer || record.BufLen < 12)
    return refuse(1, "Buffer Not Long Enough for CoA/CoD Information");
  const uint8_t* data = bytesOf(record);
  if (loadWord(data) > 1) return refuse(2, "Version of CoA/CoD Information incorrect");
  coa = loadWord(data + 4) ? 1 : 0;
  cod = loadWord(data + 8) ? 1 : 0;
  return 1;
}

uint64_t workflowSize(const PYLBUFFER& record) {
  if (!record.pBuffer || record.BufLen < 8) return 0;
  const uint8_t* data = bytesOf(record);
  const uint32_t routes = loadWord(data + 4);
  switch (loadWord(data)) {
    case 5:
      return pylWorkflowSize5(routes);
    case 4:
      return pylWorkflowSize4(routes);
    default:
      return 0;
  }
}

int32_t copyWorkflow(HPYL handle, const PYLBUFFER& record, PYLWFLOW_5** copy) {
  const uint64_t size = workflowSize(record);
  if (!size || !holds(record, size)) return size ? 0 : refuse(6, "Supplied workflow is invalid");
  const uint8_t* data = bytesOf(record);
  const uint32_t routes = loadWord(data + 4);
  const uint64_t size5 = std::max<uint64_t>(pylWorkflowSize5(routes), sizeof(PYLWFLOW_5));
  if (size5 > UINT32_MAX) return refuse(6, "Supplied workflow is invalid");
  void* block = nullptr;
  if (!pylBufferAlloc(handle, PYL_BLOCK_CONTEXT, static_cast<uint32_t>(size5), &block)) return 0;
  auto* workflow = static_cast<PYLWFLOW_5*>(block);
  if (loadWord(data) == 5) {
    std::memcpy(workflow, data, size);
  } else {
    PYLWFLOW_4 head{};
    std::memcpy(&head, data, offsetof(PYLWFLOW_4, Routes));
    workflow->RouteCount = routes;
    workflow->Service.Options = head.Service.Options;
    std::memcpy(workflow->Service.ServiceName, head.Service.ServiceName, PYL_NAME_FIELD);
    std::memcpy(workflow->Service.Component, head.Service.Component, PYL_NAME_FIELD);
    std::memcpy(workflow->Service.Audit, head.Service.Audit, PYL_NAME_FIELD);
    for (uint32_t i = 0; i < routes; ++i) {
      PYLWROUTE_3 old{};
      std::memcpy(&old, data + offsetof(PYLWFLOW_4, Routes) + sizeof old * i, sizeof old);
      PYLWROUTE_4& route = *pylWorkflowRoute(workflow, i);
      // The two layouts agree up to the code page.
      std::memcpy(&route, &old, offsetof(PYLWROUTE_3, Padding2));
    }
  }
  workflow->Version = 5;
  *copy = workflow;
  return 1;
}

}  // namespace pyl::themein
