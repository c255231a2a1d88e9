// The entry the connector's start-up calls after loading the library, and
// the process's one-time set-up behind it.
#include <new>

#include "wub_base.h"
#include "wub_compression.h"
#include "wub_ft_client.h"
#include "wub_ft_server.h"
#include "wub_nls.h"
#include "wub_plugin_lib.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// The largest MaxDataMessageSize a connector may configure (3,500 KB): each
// receiver checks its own, smaller limit before it expands anything.
constexpr uint32_t kLargestDataMessage = 3500000;

// Global parameters, the senders', server transactions' and receivers'
// process-wide start, then the compressor and the code-page object, which
// live as long as the process.
WUB_Status initializeLibrary() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_Base::pluginInit();
  if (status == WUB_Success) status = WUB_FTClient::initOnce();
  if (status == WUB_Success) status = WUB_ServerTransaction::initOnce();
  if (status == WUB_Success) status = WUB_VelaFTServer::initOnce();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  try {
    new WUB_Compression(kLargestDataMessage);
  } catch (const std::bad_alloc&) {
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR)
      RAS1_Printf(&trace, __LINE__, "Unable to allocate compressor");
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  try {
    new WUB_NLS;
  } catch (const std::bad_alloc&) {
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR) RAS1_Printf(&trace, __LINE__, "Unable to allocate NLS");
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  // What a restarted connector rebuilds from its recovery records.
  WUB_Recovery::RestartHandlers handlers;
  handlers.request = &WUB_FTClient::processRequestRestart;
  handlers.transaction = [](WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
    return WUB_ServerTransaction::createRestartTransaction(plugin, record, length);
  };
  handlers.transfer = [](WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
    return WUB_ServerTransaction::createRestartServer(plugin, record, length);
  };
  WUB_Recovery::setDefaultHandlers(handlers);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* PlugInInit() {
  try {
    if (initializeLibrary() != WUB_Success) return nullptr;
    return static_cast<yixPlugInLib*>(new WUB_PluginLib);
  } catch (...) {
    // Nothing thrown crosses the entry.
    return nullptr;
  }
}
