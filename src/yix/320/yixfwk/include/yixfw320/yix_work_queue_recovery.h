// What a dispatcher does with its work queue at start and on request: the
// opening scan that drives every stored transaction on from its status and
// tells the plug-in library which survive (cleanupStorage), and the purge
// of transactions older than a time, whose messages go to the exception
// service (purgeStorage).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_events.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"
#include "yixfw320_export.h"

// One entry handed to the plug-in library's connect: 32 bytes.
struct XactDescTag {
  uint8_t TID[24];
  uint32_t Direction;
  uint32_t Status;
};
static_assert(sizeof(XactDescTag) == 32);

// A surviving transaction, as the dispatcher keeps it.
struct yixConnectRecord {
  uint8_t tid[24];
  uint32_t direction;
  uint32_t status;
  uint8_t themeId[24];  // the theme's first section of type 1, or zeros
  uint8_t velaMid[24];
};

// Serialises the plug-in libraries' connect across the process.
YIXFW320_EXPORT std::mutex& yixConnectMutex();

class YIXFW320_EXPORT yixWorkQueueRecovery {
 public:
  // Takes the event (the dispatcher's own list).
  using PostEvent = std::function<void(std::unique_ptr<yixTriggerEvent>)>;
  // The plug-in library's connect; 0 for success.
  using Connect = std::function<int(const char* name, int count, XactDescTag* entries)>;
  // The report of a purged message (yixExcept's jettison by default).
  using Jettison = std::function<int(HPYL hpyl, PYLSYNC* sync, HTHEME* theme,
                                     const char* emsService, uint32_t direction, const uint8_t* tid,
                                     PYLMSG_3* message, const char* text)>;

  // The dispatcher's work queue, its front, connection and syncpoint.
  yixWorkQueueRecovery(yixStorageDescriptor* descriptor, yixStorage* storage, HPYL hpyl,
                       PYLSYNC* sync, const char* dispatcherName);

  // 0, or -3 after a rollback of the syncpoint.
  int cleanupStorage(const PostEvent& post, const Connect& connect);
  // Purges every transaction created before the time; 0 or -3.
  int purgeStorage(PYLTIMESTAMP before, const char* emsService);
  // The surviving transactions, newest first.
  const std::vector<yixConnectRecord>& transactionList() const { return list_; }
  void setJettisonForTesting(Jettison jettison) { jettison_ = std::move(jettison); }

 private:
  using Transactions = std::vector<std::unique_ptr<yixTransaction>>;

  int collect(Transactions& found);
  int recover(yixTransaction& transaction, const PostEvent& post);
  int recoverInbound(yixTransaction& transaction, const PostEvent& post);
  int recoverOutbound(yixTransaction& transaction, const PostEvent& post);
  // Looks for the kind (posting each one found as event when not 0);
  // the number found, or -1 after a failure.
  int look(const uint8_t* tid, uint32_t kind, int32_t event, const PostEvent* post, bool all);
  int removeAll(const uint8_t* tid, uint32_t kind);
  // With messages remaining (a count, or -1 after a failure): a committed
  // transaction delivers them; a complete one delivers and completes, and
  // without any goes with its user data.
  int deliverIfAny(yixTransaction& transaction, int remaining, const PostEvent& post);
  int completeOrRemove(yixTransaction& transaction, int remaining, const PostEvent& post);
  int updateTrxStatus(yixTransaction& transaction, uint32_t status);
  int removeTransaction(yixTransaction& transaction);
  int removeUserData(yixTransaction& transaction);
  void updateConnectData(const yixTransaction& transaction);
  void trxEvent(const PostEvent& post, int32_t kind, const uint8_t* tid);
  int killMessages(yixTransaction& transaction, uint32_t kind, const char* emsService,
                   const char* text);
  int purgeOne(yixTransaction& transaction, const char* emsService);

  yixStorageDescriptor* descriptor_;
  yixStorage* storage_;
  HPYL hpyl_;
  PYLSYNC* sync_;
  std::string name_;
  std::vector<yixConnectRecord> list_;
  Jettison jettison_;
};
