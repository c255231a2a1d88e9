/*
 * Builds one sender in initPlugin and keeps it until the destructor, for two modes that differ in
 * their start and in how they treat a request. Cancel mode gives each request to the sender and
 * then commits it; user-interface mode leaves requests untouched. The cancel handler uses the
 * sender without a check, so initPlugin must have succeeded first, which cancel mode's start tests
 * through the plug-in status.
 */
#include "wub_resident_sender_plugin.h"

#include <new>

#include "wub_ldap_parameters.h"
#include "wub_mode_start.h"
#include "wub_trace.h"
#include "wub_xml.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_transaction.h"

RAS1_DEFINE_UNIT("wub");

// The message is held by pointer and not copied, so it must stay valid until initPlugin prints it;
// both modes pass a string literal.
WUB_ResidentSenderPlugin::WUB_ResidentSenderPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                   WUB_LDAPParameters* parameters, int restartCount,
                                                   XactDescTag* restartList,
                                                   const char* initializedMessage)
    : WUB_PluginBase(configuration, shell, parameters, restartCount, restartList),
      initializedMessage_(initializedMessage) {}

WUB_ResidentSenderPlugin::~WUB_ResidentSenderPlugin() {
  // The sender owns the request parameters.
  if (sender_ != nullptr) WUB_FTClient::deleteClient(sender_);
}

WUB_Status WUB_ResidentSenderPlugin::initPlugin() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_FTClient::initOnce();
  // Success is recorded here already, so the normal return at the end need not set it again.
  setPluginStatus(status);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  // Declared outside the try so that the handler can still free it.
  WUB_Parameters* request = nullptr;
  try {
    request = new WUB_Parameters;
    sender_ = new WUB_FTClient(this, nullptr, request);
  } catch (const std::bad_alloc&) {
    // sender_ is set only once the constructor has returned, so null here means no sender took
    // over the parameters. If the first allocation was the one that failed, request is null too
    // and the delete does nothing.
    if (sender_ == nullptr) delete request;
    status = setError(WUB_NoMemory, __FILE__, "initPlugin", __LINE__, 0, 0, nullptr,
                      "Unable to Allocate Storage");
    setPluginStatus(status);
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  // Printed through "%s" so that a percent sign in the text is not read as a format.
  consoleMessage("%s", initializedMessage_);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_CancelPlugin::WUB_CancelPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                   WUB_LDAPParameters* parameters, int restartCount,
                                   XactDescTag* restartList)
    : WUB_ResidentSenderPlugin(configuration, shell, parameters, restartCount, restartList,
                               "Cancel Plugin Initialized\n") {}

void WUB_CancelPlugin::start() {
  if (pluginStatus() == WUB_Success) {
    // Without a service name neither the flush nor a dispatch round takes place, and control goes
    // straight to the end of the XML support.
    if (WUB_ServiceToRun(*this) != nullptr) {
      // Responses that arrived while the plug-in was down go first.
      flushPendingResponses();
      while (dispatchMessages() != WUB_Abort) {
      }
    }
  }
  WUB_XML::terminateXML();
}

WUB_Status WUB_CancelPlugin::dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) {
  auto* tid = const_cast<uint8_t*>(transaction->getTID());
  // The text is passed with its length, so its end is given by the size and not by a terminator.
  sender()->processCancelRequest(static_cast<const char*>(message->getData()), message->getSize(),
                                 tid);
  // The commit comes after the sender has dealt with the request and does not depend on the
  // outcome.
  commitMessages(tid);
  return WUB_Success;
}

WUB_UserInterfacePlugin::WUB_UserInterfacePlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                 WUB_LDAPParameters* parameters, int restartCount,
                                                 XactDescTag* restartList)
    : WUB_ResidentSenderPlugin(configuration, shell, parameters, restartCount, restartList,
                               "User Interface Plugin Initialized\n") {}

void WUB_UserInterfacePlugin::start() {
  WUB_PluginBase::start();
  // Has to wait until the base class's start has returned, since messages may be handled up to
  // then.
  WUB_XML::terminateXML();
}

WUB_Status WUB_UserInterfacePlugin::dispatchRequest(yixTransaction*, yixVelaMessage*) {
  // Accepted as it is: neither committed nor rejected here.
  return WUB_Success;
}
