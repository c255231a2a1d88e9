// Querying a theme: the chosen parts in one query result buffer, in the
// records a theme build takes back.
#include <cstring>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_query_result.h"
#include "checks_profiles/parameter_checks.h"
#include "core/buffer_blocks.h"
#include "core/byte_words.h"
#include "core/connection.h"
#include "core/theme_block.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kQueryTheme{PYLCALLTYPE_QUERYTHEME, 0, true};
constexpr uint32_t kItemBits = 0x7F;
constexpr uint32_t kEmptyWorkflow = 1756;  // a one-hop version 5 workflow

struct Query {
  ApiCall& call;
  PylTheme& theme;
  bool version5;
};

uint32_t workflowItemSize(const Query& q, const PYLWFLOW_5* workflow) {
  if (!workflow) return kEmptyWorkflow;
  return static_cast<uint32_t>(q.version5 ? pylWorkflowSize5(workflow->RouteCount)
                                          : pylWorkflowSize4(workflow->RouteCount));
}

uint32_t eventBytes(const PylTheme& theme) { return theme.ete.data ? theme.ete.dataLength : 0; }

uint64_t trailerListSize(const PylTheme& theme) {
  uint64_t size = 8;
  for (const PylPersistEntry* entry = theme.persistent.first; entry; entry = entry->next)
    size += 20 + roundUp4(entry->length);
  return size;
}

uint64_t itemSize(const Query& q, uint32_t bit) {
  switch (bit) {
    case PYLQTOPT_THEMEID:
      return PYL_THEME_ID_SIZE;
    case PYLQTOPT_RETRYCOUNT:
      return 4;
    case PYLQTOPT_WORKFLOW:
      return workflowItemSize(q, q.theme.responseWorkflow);
    case PYLQTOPT_REQWORKFLOW:
      return workflowItemSize(q, q.theme.requestWorkflow);
    case PYLQTOPT_ETEINFO:
      return 44 + PYLETE_BLOCK_SIZE + roundUp4(eventBytes(q.theme));
    case PYLQTOPT_TRAILERS:
      return trailerListSize(q.theme);
    default:
      return 12;
  }
}

int32_t writeWorkflow(const Query& q, const PYLWFLOW_5* workflow, uint8_t* at) {
  if (!workflow) return 1;
  if (q.version5) {
    std::memcpy(at, workflow, pylWorkflowSize5(workflow->RouteCount));
    return 1;
  }
  void* older = nullptr;
  if (!pylCoreBuildWFlow(q.call.handle, workflow, 4, &older)) return 0;
  std::memcpy(at, older, pylWorkflowSize4(workflow->RouteCount));
  pylBufferRelease(0, older);
  return 1;
}

void writeEteInfo(const Query& q, uint8_t* at) {
  PylEteInfo& ete = q.theme.ete;
  if (eventBytes(q.theme) == 0) ete.eventCount = 0;
  storeWord(at, PYLETEINFO_SIGNATURE);
  storeWord(at + 4, (ete.flags & PYLTHEME_ETE_BITS) ? 1 : 0);
  storeWord(at + 8, eventBytes(q.theme));
  storeWord(at + 12, ete.data ? ete.dataCapacity : 0);
  std::memcpy(at + 16, q.theme.themeId, PYL_THEME_ID_SIZE);
  storeWord(at + 40, q.call.connection->ete.eteWord);
  PylEteInfo block = ete;
  block.data = nullptr;  // an address of the library is no part of the record
  std::memcpy(at + 44, &block, sizeof block);
  if (eventBytes(q.theme)) std::memcpy(at + 44 + sizeof block, ete.data, eventBytes(q.theme));
}

void writeTrailers(const PylTheme& theme, uint8_t* at) {
  uint32_t count = 0;
  uint8_t* entryAt = at + 8;
  for (const PylPersistEntry* entry = theme.persistent.first; entry; entry = entry->next) {
    storeWord(entryAt, 1);
    storeWord(entryAt + 4, entry->kind);
    storeWord(entryAt + 8, entry->method);
    storeWord(entryAt + 12, entry->mark ? 1 : 0);
    storeWord(entryAt + 16, entry->length);
    if (entry->length && entry->text) std::memcpy(entryAt + 20, entry->text, entry->length);
    entryAt += 20 + roundUp4(entry->length);
    ++count;
  }
  storeWord(at, 1);
  storeWord(at + 4, count);
}

int32_t writeItem(const Query& q, uint32_t bit, uint8_t* at) {
  switch (bit) {
    case PYLQTOPT_THEMEID:
      std::memcpy(at, q.theme.themeId, PYL_THEME_ID_SIZE);
      return 1;
    case PYLQTOPT_RETRYCOUNT:
      storeWord(at, static_cast<uint32_t>(q.theme.retryCount));
      return 1;
    case PYLQTOPT_WORKFLOW:
      return writeWorkflow(q, q.theme.responseWorkflow, at);
    case PYLQTOPT_REQWORKFLOW:
      return writeWorkflow(q, q.theme.requestWorkflow, at);
    case PYLQTOPT_ETEINFO:
      writeEteInfo(q, at);
      return 1;
    case PYLQTOPT_TRAILERS:
      writeTrailers(q.theme, at);
      return 1;
    default:
      storeWord(at, 1);
      storeWord(at + 4, q.theme.confirmOnArrival);
      storeWord(at + 8, q.theme.confirmOnDelivery);
      return 1;
  }
}

int32_t queryBody(ApiCall& call, HTHEME handle, uint32_t options, PYLBUFFER* result) {
  if (handle == 0) return refuseArgument(PYLRC_INVALID_THEME, 1, nullptr);
  PylTheme* theme = nullptr;
  if (!pylThemeAccess(call.handle, PYLTHEME_ANY_OWNER, handle, &theme)) return 0;
  if (!result)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Supplied PYLBUFFER pointer is NULL");
  if (!pylVerifyBuffer(call.handle, result, PYLVBUF_OWNER_CHECK)) return 0;
  const Query q{call, *theme, (options >> 24) == (PYLQTOPT_WFLOW_5 >> 24)};
  QueryResult buffer;
  for (uint32_t bit = 1; bit & kItemBits; bit <<= 1)
    if (options & bit) buffer.plan(itemSize(q, bit));
  if (buffer.count() == 0)
    return refuseArgument(PYLRC_NOT_SUPPORTED, 3, "Unknown query theme option");
  if (!buffer.provide(*result)) return 0;
  for (uint32_t bit = 1; bit & kItemBits; bit <<= 1) {
    if (!(options & bit)) continue;
    const auto size = static_cast<uint32_t>(itemSize(q, bit));
    if (!writeItem(q, bit, buffer.item(bit, size))) return 0;
  }
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" PYL_EXPORT int32_t pylQueryTheme(HPYL handle, HTHEME theme, uint32_t options,
                                            PYLBUFFER* result) {
  PYL_API_FUNCTION(apiid::QueryTheme, "%lX, %lX, %X, %p", static_cast<unsigned long>(handle),
                   static_cast<unsigned long>(theme), options, static_cast<void*>(result));
  PYL_API_RETURN(runApiCall(
      kQueryTheme, handle, [&](ApiCall& call) { return queryBody(call, theme, options, result); }));
}
