// Plug-ins of the servers' tests, each run by a real synchronizer inside a
// real dispatcher: the transaction plug-in hands wire requests and
// datagrams to the transactional server and cancels expired transactions
// before every dispatch; the message-to-file plug-in writes every message
// through one message-to-file server. Work a test hands in runs on the
// plug-in's own thread between two dispatches.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "wub_ldap_parameters.h"
#include "wub_message_to_file_server.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace wub_test {

class ServerTestPlugIn : public WUB_PluginBase {
 public:
  using WUB_PluginBase::WUB_PluginBase;

  WUB_Status dispatchMessages() override {
    beforeDispatch();
    runWork();
    const int rc = shell()->dispatch(3, setTimeOut(20));
    return rc == -3 ? WUB_Abort : WUB_Success;
  }
  // Runs work on the plug-in's thread; true once it ran.
  bool run(std::function<void(ServerTestPlugIn&)> work) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_.push_back([work = std::move(work), done](ServerTestPlugIn& self) {
        work(self);
        *done = true;
      });
    }
    for (int i = 0; i < 5000 && !done->load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done->load();
  }
  WUB_Status setupStatus() const { return setupStatus_.load(); }
  int dispatched() const { return dispatched_.load(); }

 protected:
  virtual void beforeDispatch() {}
  // Counts a message once its server has handled it.
  WUB_Status counted(WUB_Status status) {
    ++dispatched_;
    return status;
  }
  std::atomic<WUB_Status> setupStatus_{WUB_Incomplete};
  std::atomic<int> dispatched_{0};

 private:
  void runWork() {
    std::deque<std::function<void(ServerTestPlugIn&)>> pending;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending.swap(work_);
    }
    for (auto& work : pending) work(*this);
  }
  std::mutex mutex_;
  std::deque<std::function<void(ServerTestPlugIn&)>> work_;
};

// Sorts every message by its wire header's type, whatever kind the far
// client's message arrives as.
class RoutingTestPlugIn : public ServerTestPlugIn {
 public:
  using ServerTestPlugIn::ServerTestPlugIn;
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    return route(transaction, message);
  }
  WUB_Status dispatchDatagram(yixTransaction* transaction, yixVelaMessage* message) override {
    return route(transaction, message);
  }

 protected:
  virtual WUB_Status route(yixTransaction* transaction, yixVelaMessage* message) = 0;
};

class TransactionTestPlugIn : public RoutingTestPlugIn {
 public:
  using RoutingTestPlugIn::RoutingTestPlugIn;
  ~TransactionTestPlugIn() override { WUB_ServerTransaction::releaseTransactions(this); }

  WUB_Status initPlugin() override {
    WUB_Status status = WUB_Recovery::initOnce(this);
    if (status == WUB_Success) status = WUB_ServerTransaction::initOnce();
    setupStatus_ = status;
    setPluginStatus(status);
    return status;
  }

 protected:
  void beforeDispatch() override { WUB_ServerTransaction::deleteExpiredTransactions(this); }

 private:
  WUB_Status route(yixTransaction* transaction, yixVelaMessage* message) override {
    auto* data = static_cast<uint8_t*>(message->getData());
    WUB_Hdr hdr{};
    if (!data || translateInputMsgHdr(data, message->getSize(), &hdr, true) != WUB_Success)
      return jettisonInvalidMessage(transaction->getTID());
    switch (hdr.msgType) {
      case WUB_MSG_LOAD_BALANCE_REQUEST:
        return counted(
            WUB_ServerTransaction::processLoadBalanceRequest(this, transaction, &hdr, message));
      case WUB_MSG_ERROR_DELETE:
        return counted(
            WUB_ServerTransaction::processErrorDeleteMessage(this, transaction, &hdr, message));
      case WUB_MSG_DATAGRAM:
        return counted(WUB_ServerTransaction::processDatagram(this, transaction, &hdr, message));
      default:
        return counted(WUB_ServerTransaction::processRequest(this, transaction, &hdr, message));
    }
  }
};

class MessageToFileTestPlugIn : public ServerTestPlugIn {
 public:
  using ServerTestPlugIn::ServerTestPlugIn;

  WUB_Status initPlugin() override {
    server_ = std::make_unique<WUB_MessageToFileServer>(this, parameters());
    WUB_Status status = server_->setupRequest();
    setupStatus_ = status;
    setPluginStatus(status);
    return status;
  }
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    return counted(server_->processRequest(
        transaction->getTID(), static_cast<uint8_t*>(message->getData()), message->getSize()));
  }
  WUB_Status dispatchDatagram(yixTransaction* transaction, yixVelaMessage* message) override {
    return counted(server_->processDatagram(
        transaction->getTID(), static_cast<uint8_t*>(message->getData()), message->getSize()));
  }
  // On the plug-in's thread only.
  std::unique_ptr<WUB_MessageToFileServer>& server() { return server_; }

 protected:
  void beforeDispatch() override {
    if (server_) server_->processExpiredRequest();
  }

 private:
  std::unique_ptr<WUB_MessageToFileServer> server_;
};

// Makes the plug-in over the synchronizer's element and keeps the last one;
// the parameters live as long as the library.
template <class PlugIn>
class ServerTestLibrary : public yixPlugInLib {
 public:
  ServerTestLibrary() { WUB_Base::pluginInit(); }
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    auto parameters = std::make_unique<WUB_LDAPParameters>(config);
    if (parameters->loadParameters() != WUB_Success) return nullptr;
    auto* made = new PlugIn(config, shell, parameters.get(), 0, nullptr);
    lastSetup = made->initPlugin();
    ++made_;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      parameters_.push_back(std::move(parameters));
    }
    last = made;
    return made;
  }
  void destroyPlugIn(yixPlugIn* plugIn) override {
    if (plugIn == last) last = nullptr;
    yixPlugInLib::destroyPlugIn(plugIn);
  }
  std::atomic<PlugIn*> last{nullptr};
  // The plug-ins made and the set-up status of the last one (a plug-in
  // whose set-up failed ends at once).
  int made() const { return made_.load(); }
  std::atomic<WUB_Status> lastSetup{WUB_Incomplete};

 private:
  std::atomic<int> made_{0};
  std::mutex mutex_;
  std::vector<std::unique_ptr<WUB_LDAPParameters>> parameters_;
};

}  // namespace wub_test
