// The file-transfer plug-in of the receiver's tests: it reads each
// message's header, hands the message to the receiver of its file (made by
// the file's first message, as the transactional server does) and keeps
// each file's final status. Work a test hands in runs on the plug-in's own
// thread between two dispatches.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server_test_plugins.h"
#include "threads/tests/worker_test_support.h"
#include "wub_ft_server.h"
#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace wub_test {

struct FinalStatus {
  WUB_Status status;
  std::string qualified;
  std::string temporary;
};

class ReceiverTestPlugIn : public RoutingTestPlugIn {
 public:
  using RoutingTestPlugIn::RoutingTestPlugIn;
  ~ReceiverTestPlugIn() override {
    // Like a stopped connector: what is stored stays for a later start.
    for (auto& [number, receiver] : receivers_) receiver->keepStoredState();
  }

  WUB_Status initPlugin() override {
    WUB_Status status = WUB_Recovery::initOnce(this);
    setupStatus_ = status;
    setPluginStatus(status);
    return status;
  }
  // Runs work on the plug-in's thread; true once it ran.
  bool run(std::function<void(ReceiverTestPlugIn&)> work) {
    return ServerTestPlugIn::run([work = std::move(work)](ServerTestPlugIn& self) {
      work(static_cast<ReceiverTestPlugIn&>(self));
    });
  }
  // Files are told apart by their transaction's TID and their number.
  static std::string key(const uint8_t* transactionTID, uint16_t fileNumber) {
    std::string text(reinterpret_cast<const char*>(transactionTID), 24);
    text += ':';
    text += std::to_string(fileNumber);
    return text;
  }
  std::optional<FinalStatus> finalStatus(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = finals_.find(file);
    if (found == finals_.end()) return std::nullopt;
    return found->second;
  }
  bool waitForFinal(const std::string& file) {
    return ::pollUntil([&] { return finalStatus(file).has_value(); });
  }
  int rejected() const { return rejected_.load(); }
  // Messages taken for the file so far.
  int messages(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_[file];
  }

  // On the plug-in's thread only.
  WUB_VelaFTServer* receiver(const std::string& file) {
    auto found = receivers_.find(file);
    return found == receivers_.end() ? nullptr : found->second.get();
  }
  // A receiver rebuilt from the stored record, the old one left as a killed
  // connector leaves it.
  WUB_Status restartReceiver(const std::string& file, const std::vector<uint8_t>& record) {
    if (auto* old = receiver(file)) old->keepStoredState();
    auto made = std::make_unique<WUB_VelaFTServer>(this, nullptr);
    WUB_Status status = made->setupRestartRequest(record.data(), record.size());
    receivers_[file] = std::move(made);
    return status;
  }

 private:
  WUB_Status route(yixTransaction* transaction, yixVelaMessage* message) override {
    auto* data = static_cast<uint8_t*>(message->getData());
    WUB_Hdr hdr{};
    if (data == nullptr ||
        translateInputMsgHdr(data, message->getSize(), &hdr, true) != WUB_Success) {
      ++rejected_;
      return jettisonInvalidMessage(transaction->getTID());
    }
    const std::string file = key(hdr.requestorTID, hdr.fileNumber);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++messages_[file];
    }
    std::unique_ptr<WUB_VelaFTServer>& slot = receivers_[file];
    WUB_Status status = WUB_Success;
    if (!slot) {
      slot = std::make_unique<WUB_VelaFTServer>(this, nullptr);
      status = slot->setupRequest(transaction, &hdr, message);
    } else if (hdr.msgType == WUB_MSG_REQUEST) {
      status = slot->setupRequest(transaction, &hdr, message);
    }
    if (hdr.msgType == WUB_MSG_DATAGRAM && status == WUB_Success) {
      status = slot->processDatagram(&hdr, message, transaction->getTID());
    }
    if (status != WUB_Success) {
      FinalStatus final{status, slot->qualifiedFilename(), slot->temporaryFilename()};
      // The receiver's end (its transactions completed, its open file let
      // go) comes before a test that waits for the status looks.
      receivers_.erase(file);
      std::lock_guard<std::mutex> lock(mutex_);
      finals_[file] = std::move(final);
    }
    return WUB_Success;
  }

  std::map<std::string, std::unique_ptr<WUB_VelaFTServer>> receivers_;
  std::mutex mutex_;
  std::map<std::string, FinalStatus> finals_;
  std::map<std::string, int> messages_;
  std::atomic<int> rejected_{0};
};

}  // namespace wub_test
