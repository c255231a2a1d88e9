// The thread's last error, library buffers and closing handles.
#include <cstring>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_put_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/ils_data.h"
#include "core/memory_block.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "routes/queue_layer.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kAllocBuffer{PYLCALLTYPE_GETBUFFER, PYLGATE_NO_HANDLE, true};

bool holdsLibraryBlock(const PYLBUFFER& buffer) {
  return (buffer.Status & PYLBUFFER_LIBRARY) && buffer.pBuffer;
}

void clearBuffer(PYLBUFFER& buffer) { buffer = PYLBUFFER{0, 0, nullptr}; }

// The connection a library block was allocated for; 0 for a thread block
// or anything that is not a live block of this library.
HPYL blockOwner(const PYLBUFFER& buffer) {
  const PylBlockHeader* header = libraryBlock(buffer.pBuffer);
  return header ? header->ownerHandle : 0;
}

// A buffer handle: released like the descriptor of its block, so that only
// an application block of the calling thread goes.
int32_t closeBuffer(HPYL handle, PYLHANDLE value) {
  auto* header = handleBlock<PylBlockHeader>(value, PYL_MEMBLOCK_SIGNATURE);
  if (!header) return refuseArgument(PYLRC_INVALID_HANDLE, 4, "Cannot close: Unknown handle type");
  const PYLBUFFER descriptor{PYLBUFFER_LIBRARY, header->size, header->data};
  if (!pylVerifyBuffer(handle, &descriptor, PYLVBUF_OWNER_CHECK)) return 0;
  pylBufferRelease(header->ownerHandle, header->data);
  return 1;
}

int32_t allocBody(ApiCall& call, PYLBUFFER* buffer, uint32_t size) {
  if (call.handle == 0 || !buffer || (!(buffer->Status & PYLBUFFER_LIBRARY) && buffer->pBuffer))
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Check HPYL and supplied buffer pointer are not NULL");
  if (holdsLibraryBlock(*buffer)) {
    if (!pylVerifyBuffer(call.handle, buffer, PYLVBUF_OWNER_CHECK)) return 0;
    pylBufferRelease(blockOwner(*buffer), buffer->pBuffer);
    clearBuffer(*buffer);
  }
  void* data = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, size, &data)) return 0;
  *buffer = PYLBUFFER{PYLBUFFER_LIBRARY, size, data};
  return 1;
}

int32_t freeBody(ApiCall& call, PYLBUFFER* buffer) {
  if (!buffer)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1, "Supplied PYLBUFFER pointer is NULL");
  if (!pylVerifyBuffer(call.handle, buffer, PYLVBUF_OWNER_CHECK)) return 0;
  if (buffer->Status & PYLBUFFER_LIBRARY) {
    pylBufferRelease(blockOwner(*buffer), buffer->pBuffer);
    clearBuffer(*buffer);
  }
  return 1;
}

// A storage-queue handle of the calling thread's connections only.
int32_t closeRoute(PYLHANDLE value) {
  const PylConnection* owner = resolveConnection(value);
  if (!owner || !pthread_equal(owner->ownerThread, pthread_self()))
    return refuseArgument(PYLRC_INVALID_HANDLE, 3, "Supplied handle is invalid");
  return pylQueueDisconnect(value, 0);
}

int32_t closeTheme(ApiCall& call, HTHEME value) {
  PylTheme* theme = nullptr;
  if (!pylThemeAccess(call.handle, 0, value, &theme)) return 0;
  // A thread call has no connection to report the close on.
  if (call.connection) {
    reportThemeClosed(call, *theme, PYLCALLTYPE_CLOSEHANDLE);
  }
  return pylThemeClose(call.context, value, themeStillNamed(value, theme));
}

int32_t closeBody(ApiCall& call, PYLHANDLE* handle) {
  if (!handle) return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Supplied PYLHANDLE is NULL");
  const PYLHANDLE value = *handle;
  if (value == 0) return refuseArgument(PYLRC_INVALID_HANDLE, 3, "Supplied handle is invalid");
  int32_t result = 0;
  switch (handleKind(value)) {
    case PYL_THEME_SIGNATURE:
      result = closeTheme(call, value);
      break;
    case PYL_ROUTE_SIGNATURE:
      result = closeRoute(value);
      break;
    case PYL_MEMBLOCK_SIGNATURE:
      result = closeBuffer(call.handle, value);
      break;
    case PYL_ILSDATA_SIGNATURE:
      result = pylILSDataClose(call.context, value);
      break;
    default:
      return refuseArgument(PYLRC_INVALID_HANDLE, 4, "Cannot close: Unknown handle type");
  }
  if (result) *handle = 0;
  return result;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylGetLastError(PYLERROR* error) {
  PYL_API_FUNCTION(apiid::GetLastError, "%p", static_cast<void*>(error));
  PylThreadContext* context = pylContextAccess();
  if (!context || !error) PYL_API_RETURN(0);
  std::memcpy(static_cast<void*>(error), &context->errorStatus, sizeof *error);
  PYL_API_RETURN(1);
}

PYL_EXPORT int32_t pylGetError(PYLERRINFO_1* info) {
  PYL_API_FUNCTION(apiid::GetError, "%p", static_cast<void*>(info));
  if (!info || info->Signature != PYLERRINFO_SIGNATURE || info->Version != 1) PYL_API_RETURN(0);
  PylThreadContext* context = pylContextAccess();
  if (!context) PYL_API_RETURN(0);
  std::memcpy(static_cast<void*>(info), &context->errorInfo, sizeof *info);
  info->Signature = PYLERRINFO_SIGNATURE;
  info->Version = 1;
  for (PYLSUBERRINFO_1* part : {&info->Main, &info->Sub}) {
    part->Signature = PYLSUBERRINFO_SIGNATURE;
    part->Version = 1;
  }
  PYL_API_RETURN(1);
}

PYL_EXPORT int32_t pylSPIAllocBuffer(HPYL handle, PYLBUFFER* buffer, uint32_t size) {
  PYL_API_FUNCTION(apiid::SPIAllocBuffer, "%lX, %p, %d", static_cast<unsigned long>(handle),
                   static_cast<void*>(buffer), size);
  PYL_API_RETURN(runApiCall(kAllocBuffer, 0, [&](ApiCall& call) {
    call.handle = handle;
    return allocBody(call, buffer, size);
  }));
}

PYL_EXPORT int32_t pylFreeBuffer(HPYL handle, PYLBUFFER* buffer) {
  PYL_API_FUNCTION(apiid::FreeBuffer, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(buffer));
  if (handle == 0 && buffer && holdsLibraryBlock(*buffer)) handle = blockOwner(*buffer);
  const ApiCallTraits traits{PYLCALLTYPE_FREEBUFFER, handle ? 0u : PYLGATE_NO_HANDLE, true};
  PYL_API_RETURN(runApiCall(traits, handle, [&](ApiCall& call) { return freeBody(call, buffer); }));
}

PYL_EXPORT int32_t pylCloseHandle(HPYL handle, PYLHANDLE* closed) {
  PYL_API_FUNCTION(apiid::CloseHandle, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(closed));
  const ApiCallTraits traits{PYLCALLTYPE_CLOSEHANDLE, handle ? 0u : PYLGATE_NO_HANDLE, true};
  PYL_API_RETURN(
      runApiCall(traits, handle, [&](ApiCall& call) { return closeBody(call, closed); }));
}

}  // extern "C"
