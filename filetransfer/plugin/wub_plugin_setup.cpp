#include "wub_plugin_setup.h"

#include <signal.h>

#include <cstdint>
#include <new>

#include "wub_compression.h"
#include "wub_ft_client.h"
#include "wub_ft_server.h"
#include "wub_global_parameters.h"
#include "wub_nls.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

WUB_Status restartTransaction(WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
  return WUB_ServerTransaction::createRestartTransaction(plugin, record, length);
}

WUB_Status restartReceiver(WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
  return WUB_ServerTransaction::createRestartServer(plugin, record, length);
}

// Each plug-in bounds its own buffers by its MaxDataMessageSize; the
// process's compressor is bounded by WUB_BLOCKSIZE when that is set, and
// otherwise by the buffer each expansion is given.
uint32_t compressorBound(const WUB_GlobalParameters& globals) {
  return globals.blockSize() > 0 ? static_cast<uint32_t>(globals.blockSize()) : INT32_MAX;
}

// Under a file-size limit (ulimit -f) the write that passes it fails
// ("File too large") and so does the file, instead of the signal ending
// the whole connector, which a restart would only repeat. A handler the
// process set itself stays.
void ignoreFileSizeSignal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
      current.sa_handler == SIG_DFL)
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

WUB_Status initializePlugin() {
  RAS1_DEFINE_FUNCTION(trace);
  ignoreFileSizeSignal();
  WUB_Status status = WUB_Base::pluginInit();
  if (status == WUB_Success) status = WUB_FTClient::initOnce();
  if (status == WUB_Success) status = WUB_ServerTransaction::initOnce();
  if (status == WUB_Success) status = WUB_VelaFTServer::initOnce();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  WUB_GlobalParameters& globals = *WUB_Base::globalParameters();
  try {
    // Both live to the end of the process; the code-page object makes
    // itself the process's own.
    if (globals.compressor == nullptr)
      globals.compressor = new WUB_Compression(compressorBound(globals));
  } catch (const std::bad_alloc&) {
    RAS1_Printf(&trace, __LINE__, "Unable to allocate compressor");
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  try {
    if (globals.nls == nullptr) new WUB_NLS;
  } catch (const std::bad_alloc&) {
    RAS1_Printf(&trace, __LINE__, "Unable to allocate NLS");
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  WUB_Recovery::setDefaultHandlers({&WUB_FTClient::processRequestRestart, &restartTransaction,
                                    &restartReceiver, &WUB_ServerTransaction::endRestoredSets});
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
