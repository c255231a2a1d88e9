// A transfer plug-in for the sender's tests: each request gets a new
// sender, each response goes to the sender its header names, and the
// expiry sweep runs before every dispatch round, as in the connector's
// transfer mode. Route messages (header type 6) start a routed request.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "wub_ft_client.h"
#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_xml.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace wub_test {

class TransferTestPlugIn : public WUB_PluginBase {
 public:
  TransferTestPlugIn(yixExtSysConfig* config, yixShell* shell, WUB_LDAPParameters* parameters)
      : WUB_PluginBase(config, shell, parameters, 0, nullptr) {}

  // The helper-function library runs per thread: this one's.
  void start() override {
    WUB_XML::initializeXML();
    WUB_PluginBase::start();
    WUB_XML::terminateXML();
  }

  // Every transfer plug-in keeps its own recovery.
  WUB_Status initPlugin() override {
    WUB_Status status = WUB_PluginBase::initPlugin();
    if (status == WUB_Success) status = WUB_Recovery::initOnce(this);
    return status;
  }

  // The stored request record of the last request that waits for its
  // responses, as the recovery keeps it.
  std::string storedRecord() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stored_;
  }

  WUB_Status dispatchMessages() override {
    WUB_FTClient::deleteExpiredRequests(this);
    const int rc = shell()->dispatch(3, setTimeOut(50));
    return rc == -3 ? WUB_Abort : WUB_Success;
  }

  // Run on the plug-in's thread for the next request instead of a new
  // sender (what the recovery does for a stored request, under the
  // request's own transaction).
  using Hook = std::function<void(TransferTestPlugIn& plugin, const uint8_t* tid)>;
  void setNextRequestHook(Hook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }

  // Run on the plug-in's thread once a request's sender has handled it,
  // before a sender done with its request goes: the moment a cancel of
  // another plug-in may come in.
  using HandledHook = std::function<void(WUB_FTClient& client)>;
  void setHandledHook(HandledHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    handled_ = std::move(hook);
  }

  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    const uint8_t* tid = reinterpret_cast<const uint8_t*>(transaction->getTID());
    Hook hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hook.swap(hook_);
    }
    if (hook) {
      hook(*this, tid);
      ++requests;
      return WUB_Success;
    }
    auto* client = new WUB_FTClient(this, tid, nullptr);
    WUB_Status status;
    WUB_Hdr header;
    auto* data = static_cast<uint8_t*>(message->getData());
    const size_t size = message->getSize();
    if (size >= WUB_MSG_HDR_SIZE && data[0] != '<' &&
        translateInputMsgHdr(data, size, &header, true) == WUB_Success &&
        header.msgType == WUB_MSG_ROUTE_REQUEST) {
      status = client->processRouteRequest(&header, data, size);
    } else {
      status = client->processRequest(message);
    }
    HandledHook handled;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handled.swap(handled_);
    }
    if (handled) handled(*client);
    lastRequestStatus = status;
    if (status == WUB_Success) keepStoredRecord(tid);
    if (status == WUB_FileTransferComplete) WUB_FTClient::deleteClient(client);
    ++requests;
    return WUB_Success;
  }

  WUB_Status dispatchResponse(yixTransaction* transaction, yixVelaMessage* message) override {
    auto* data = static_cast<uint8_t*>(message->getData());
    const size_t size = message->getSize();
    WUB_Hdr header;
    const uint8_t* tid = reinterpret_cast<const uint8_t*>(transaction->getTID());
    if (translateInputMsgHdr(data, size, &header, true) != WUB_Success) {
      return jettisonUnresolvedResponse(tid);
    }
    WUB_FTClient* client = WUB_FTClient::locateClient(header.requestTID);
    if (client == nullptr) return jettisonUnresolvedResponse(tid);
    WUB_Status status;
    switch (header.msgType) {
      case WUB_MSG_REQUEST_RESPONSE:
        status = client->processReceiveResponse(&header, data, size);
        break;
      case WUB_MSG_LOAD_BALANCE_RESPONSE:
        status = client->processLoadBalanceResponse(&header, data, size);
        break;
      case WUB_MSG_ROUTE_RESPONSE:
        status = client->processRouteResponse(&header, data, size);
        break;
      default:
        status = client->processCompletionResponse(&header, data, size);
        break;
    }
    // As the transfer mode does: every response but a load-balancing one
    // (the sender decides about that) is committed once it was handled.
    if (header.msgType != WUB_MSG_LOAD_BALANCE_RESPONSE) commitMessages(tid);
    if (status == WUB_FileTransferComplete) WUB_FTClient::deleteClient(client);
    ++responses;
    return WUB_Success;
  }

  std::atomic<int> requests{0};
  std::atomic<int> responses{0};
  std::atomic<int> lastRequestStatus{-1};

 private:
  void keepStoredRecord(const uint8_t* tid) {
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t length = 0;
    if (getTransactionData(tid, 0, &buffer, &length) != WUB_Success) return;
    std::lock_guard<std::mutex> lock(mutex_);
    stored_.assign(reinterpret_cast<const char*>(buffer.get()), length);
  }
  std::mutex mutex_;
  std::string stored_;
  Hook hook_;
  HandledHook handled_;
};

// Makes the test plug-in over connector parameters of the test's own.
class TransferTestLibrary : public yixPlugInLib {
 public:
  explicit TransferTestLibrary(WUB_LDAPParameters* parameters) : parameters_(parameters) {}
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    auto* made = new TransferTestPlugIn(config, shell, parameters_);
    made->initPlugin();
    last = made;
    return made;
  }
  void destroyPlugIn(yixPlugIn* plugIn) override {
    if (plugIn == last) last = nullptr;
    yixPlugInLib::destroyPlugIn(plugIn);
  }
  std::atomic<TransferTestPlugIn*> last{nullptr};

 private:
  WUB_LDAPParameters* parameters_;
};

}  // namespace wub_test
