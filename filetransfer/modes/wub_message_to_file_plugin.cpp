/*
 * Hands the data of incoming requests and datagrams to one resident server. initPlugin has to
 * succeed before the loop in start runs, since the dispatch handlers use server_ without a check;
 * start sees to that through the recorded plug-in status. Each round first lets the server deal
 * with an expired file and then gives the shell one bounded dispatch. An abort from the shell ends
 * the loop, while its other errors are only reported.
 */
#include "wub_message_to_file_plugin.h"

#include <new>

#include "wub_dispatch_interval.h"
#include "wub_ft_server.h"
#include "wub_message_to_file_server.h"
#include "wub_parameters.h"
#include "wub_trace.h"
#include "wub_xml.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr int kBothDirections = 3;
constexpr int kDispatchAbort = -3;
constexpr uint32_t kCommit = 0x80000000;

// The cast drops const for calls that take a plain pointer; no copy is made here.
uint8_t* tidOf(yixTransaction* transaction) { return const_cast<uint8_t*>(transaction->getTID()); }

uint8_t* dataOf(yixVelaMessage* message) { return static_cast<uint8_t*>(message->getData()); }

}  // namespace

WUB_MessageToFilePlugin::WUB_MessageToFilePlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                 WUB_LDAPParameters* parameters, int restartCount,
                                                 XactDescTag* restartList)
    : WUB_PluginBase(configuration, shell, parameters, restartCount, restartList) {}

// Either pointer is still null when initPlugin failed early or never ran, and deleting null does
// nothing.
WUB_MessageToFilePlugin::~WUB_MessageToFilePlugin() {
  delete server_;
  delete requestParameters_;
}

WUB_Status WUB_MessageToFilePlugin::initPlugin() {
  RAS1_DEFINE_FUNCTION(trace);
  // Each way out of this method records its status on the plug-in, because start looks at
  // pluginStatus and not at the value returned here.
  WUB_Status status = WUB_VelaFTServer::initOnce();
  setPluginStatus(status);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  // If the second allocation throws, requestParameters_ is already set and the destructor frees
  // it.
  try {
    requestParameters_ = new WUB_Parameters;
    server_ = new WUB_MessageToFileServer(this, parameters());
  } catch (const std::bad_alloc&) {
    status = setError(WUB_NoMemory, __FILE__, "initPlugin", __LINE__, 0, 0, nullptr,
                      "Unable to Allocate Storage");
    setPluginStatus(status);
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  status = server_->setupRequest();
  setPluginStatus(status);
  if (status == WUB_Success) consoleMessage("Message-To-File Plugin Initialized\n");
  return WUB_TraceExit(&trace, __LINE__, status);
}

void WUB_MessageToFilePlugin::start() {
  if (pluginStatus() == WUB_Success) {
    while (dispatchMessages() != WUB_Abort) {
    }
  }
  // Reached also when the loop was never entered, so a failed set-up ends the XML support in the
  // same way.
  WUB_XML::terminateXML();
}

WUB_Status WUB_MessageToFilePlugin::dispatchMessages() {
  // The end-of-file timer may close the current file between messages.
  const WUB_Status status = server_->processExpiredRequest();
  // The bounded wait lets the expiry check above run again even when no message arrives. An answer
  // of -3 becomes WUB_Abort; any other error is printed and the round still returns the status of
  // the expiry check.
  const int answer = shell_->dispatch(kBothDirections, setTimeOut(WUB_DispatchIntervalMillis()));
  if (answer != 0) {
    consoleMessage("dispatch error - %d\n", answer);
    if (answer == kDispatchAbort) return WUB_Abort;
  }
  return status;
}

WUB_Status WUB_MessageToFilePlugin::dispatchRequest(yixTransaction* transaction,
                                                    yixVelaMessage* message) {
  // The server's result is not passed on: the dispatcher is told WUB_Success whatever became of
  // the data.
  server_->processRequest(tidOf(transaction), dataOf(message), message->getSize());
  return WUB_Success;
}

WUB_Status WUB_MessageToFilePlugin::dispatchDatagram(yixTransaction* transaction,
                                                     yixVelaMessage* message) {
  server_->processDatagram(tidOf(transaction), dataOf(message), message->getSize());
  return WUB_Success;
}

WUB_Status WUB_MessageToFilePlugin::dispatchResponse(yixTransaction* transaction,
                                                     yixVelaMessage* message) {
  // A response without data skips the server, but its TID is still processed below, after the
  // server has seen any data there was.
  if (message->getData() != nullptr) server_->processCompletionResponse(dataOf(message));
  processTID(tidOf(transaction), kCommit);
  return WUB_Success;
}
