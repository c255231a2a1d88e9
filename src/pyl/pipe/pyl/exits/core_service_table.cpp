#include "exits/core_service_table.h"

#include <array>
#include <cstdarg>

#include "conversion/message_utilities.h"
#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/failure_trace.h"
#include "core/record_error.h"
#include "directory/directory_access.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

int32_t allocateForExit(HPYL handle, uint32_t flags, uint32_t size, void** data) {
  return pylBufferAlloc(handle, flags | pyl::PYL_BLOCK_APPLICATION, size, data);
}

// Three words the exits pass and the capture does not use precede the
// arguments the format describes.
const void* captureForExit(const char* format, uintptr_t, uintptr_t, uintptr_t unused, ...) {
  va_list args;
  va_start(args, unused);
  const PYLFFDCARGS* captured = pylFfdcCaptureArgsV(format, args);
  va_end(args);
  return captured;
}

void writeRecordForExit(uint32_t functionId, uint32_t kind, const void* captured, uint32_t value) {
  pylFfdcRecord(functionId, kind, static_cast<const PYLFFDCARGS*>(captured), value);
}

// Queue, directory and transport-data services for exits come with the
// queue layer, the directory access and the transport data service; until
// a slot is bound its callers get a recorded refusal.
int32_t serviceNotAvailable() {
  PYL_TRACE_FUNCTION_NO_ARGS();
  PYL_RECORD_CORE_ERROR(PYLRC_NOT_SUPPORTED, 1, PYLETYPE_ERROR, "Core service not available");
  return 0;
}

// What a transport-data exit gets in the slots it may not use.
int32_t refusedForTransportData() { return 0; }

template <class F>
PYLCORESERVICE slot(F function) {
  return reinterpret_cast<PYLCORESERVICE>(function);
}

using Table = std::array<PYLCORESERVICE, PYLCS_COUNT>;

Table fullTable() {
  Table table = {slot(allocateForExit),     slot(pylBufferRelease),    slot(pylConvertString),
                 slot(pylChecksumData),     slot(pylRecordError),      slot(serviceNotAvailable),
                 slot(serviceNotAvailable), slot(serviceNotAvailable), slot(serviceNotAvailable),
                 slot(serviceNotAvailable), slot(serviceNotAvailable), slot(serviceNotAvailable),
                 slot(serviceNotAvailable), slot(captureForExit),      slot(writeRecordForExit),
                 slot(serviceNotAvailable)};
  table[PYLCS_DIR_LOOKUP] = slot(pylDirILSLookUp);
  table[PYLCS_DIR_GET_ITEM] = slot(pylDirILSGetItem);
  table[PYLCS_DIR_UPDATE_ITEM] = slot(pylDirILSUpdateItem);
  table[PYLCS_DIR_DELETE_ITEM] = slot(pylDirILSDeleteItem);
  table[PYLCS_DIR_MOD_COUNT] = slot(pylDirILSGetModCount);
  table[PYLCS_QUEUE_OPEN] = slot(pylQueueILSOpen);
  table[PYLCS_QUEUE_PUT] = slot(pylQueueILSPut);
  table[PYLCS_QUEUE_CLOSE] = slot(pylQueueILSClose);
  table[PYLCS_XPORT_DATA] = slot(pylILSXportData);
  return table;
}

Table transportDataTable() {
  Table table = fullTable();
  for (uint32_t s : {PYLCS_CONVERT_STRING, PYLCS_CHECKSUM, PYLCS_QUEUE_OPEN, PYLCS_QUEUE_PUT,
                     PYLCS_QUEUE_CLOSE, PYLCS_FFDC_CAPTURE, PYLCS_FFDC_WRITE, PYLCS_XPORT_DATA})
    table[s] = slot(refusedForTransportData);
  return table;
}

}  // namespace

const PYLCORESERVICE* pylCoreServiceTable(uint32_t exitType, uint32_t interfaceLevel) {
  static const Table full = fullTable();
  static const Table transportData = transportDataTable();
  // The level-3 table is the first eight slots of its own array, so an exit
  // that reads past them reads nothing of the core.
  static const std::array<PYLCORESERVICE, PYLCS_COUNT_LEVEL3> level3 = [] {
    std::array<PYLCORESERVICE, PYLCS_COUNT_LEVEL3> t{};
    for (uint32_t i = 0; i < PYLCS_COUNT_LEVEL3; ++i) t[i] = full[i];
    return t;
  }();
  if (exitType == PYLXTYPE_XPORT_DATA) return transportData.data();
  if (interfaceLevel == 3) return level3.data();
  return full.data();
}
