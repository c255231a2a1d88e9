// The receiving connector's view of one transfer transaction: the receivers
// of its files, each file's final status, the results notification, and in
// transactional mode the deletion of every file the transaction wrote when
// one of them failed. Its record is checkpointed so that the recovery can
// rebuild it after a restart of the connector.
//
// Transactions are kept per plug-in: each list is touched only from its
// plug-in's synchronizer thread, and a process-wide mutex guards only the
// linking, so two plug-ins in one process never see each other's
// transactions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wub_file_list.h"
#include "wub_records.h"
#include "wub_transaction_record.h"

class WUB_FolderSyncs;
class WUB_PluginBase;
class WUB_VelaFTServer;
class yixTransaction;
class yixVelaMessage;

class WUB_ServerTransaction : public WUB_FileList {
 public:
  // Appends the transaction to the plug-in's list.
  explicit WUB_ServerTransaction(WUB_PluginBase* plugin);
  // Unlinks it, destroys its elements and receivers and completes the
  // transaction TID, which discards the stored record.
  ~WUB_ServerTransaction() override;
  WUB_ServerTransaction(const WUB_ServerTransaction&) = delete;
  WUB_ServerTransaction& operator=(const WUB_ServerTransaction&) = delete;

  // Once at plug-in initialisation; WUB_Success.
  static WUB_Status initOnce();

  // The message-level entry points of the plug-in's dispatch: the message's
  // messaging transaction, its translated header and the message.
  static WUB_Status processRequest(WUB_PluginBase* plugin, yixTransaction* transaction,
                                   const WUB_Hdr* hdr, yixVelaMessage* message);
  static WUB_Status processLoadBalanceRequest(WUB_PluginBase* plugin, yixTransaction* transaction,
                                              const WUB_Hdr* hdr, yixVelaMessage* message);
  static WUB_Status processDatagram(WUB_PluginBase* plugin, yixTransaction* transaction,
                                    const WUB_Hdr* hdr, yixVelaMessage* message);
  static WUB_Status processErrorDeleteMessage(WUB_PluginBase* plugin, yixTransaction* transaction,
                                              const WUB_Hdr* hdr, yixVelaMessage* message);
  // From the plug-in's dispatch loop: cancels the plug-in's expired
  // transactions (their files stay).
  static WUB_Status deleteExpiredTransactions(WUB_PluginBase* plugin);

  // Restart entry points of the recovery: a stored transaction record
  // (type 6), then each stored transfer record (type 3) of a receiver.
  static WUB_Status createRestartTransaction(WUB_PluginBase* plugin, const uint8_t* record,
                                             size_t length);
  static WUB_Status createRestartServer(WUB_PluginBase* plugin, const uint8_t* record,
                                        size_t length);

  // After the recovery's pass over every stored record: ends each restored
  // set that is whole. A set whole by its stored count ends only here, once
  // all its records are back, not with the first one restored.
  static void endRestoredSets(WUB_PluginBase* plugin);

  // When the plug-in ends: frees its transactions and their receivers'
  // memory without touching a stored record or messaging transaction, so a
  // later start of the connector can take them up again.
  static void releaseTransactions(WUB_PluginBase* plugin);
  // The plug-in's live transactions.
  static size_t transactionCount(const WUB_PluginBase* plugin);
  // The transaction of trans, or null.
  static WUB_ServerTransaction* locateTransaction(const WUB_PluginBase* plugin,
                                                  const char* businessService, const uint8_t* tid);

  const WUB_TransactionRecord& record() const { return record_; }
  WUB_Status transactionStatus() const { return transactionStatus_; }
  bool transactional() const { return (record_.flags & WUB_TRANSACTIONAL_MODE) != 0; }
  // The receiver of the file number, or null.
  WUB_VelaFTServer* locateServer(uint16_t fileNumber) const;

  // Posts a receiver's status: 0 keeps the file in progress, 121 deletes its
  // output and forgets the receiver, anything else is the file's final
  // status. The result is the checkpoint's.
  WUB_Status postStatus(WUB_VelaFTServer* server, WUB_Status status);

  // Whether server's file is the last of the transaction's files to end.
  bool endsSet(const WUB_VelaFTServer* server) const;
  // Whether the set's record holds file index as received whole.
  bool heldWhole(int16_t index) const;
  // Answers the files whose completion waited for the set's end: as
  // successes, or, when the set failed (lastFailed: the file that ends it
  // did), as files removed with it, which their results then say too.
  // lastAnswerFollows: the answer of the file that ends the set follows, and its
  // durable commit carries these answers to the disk.
  void answerDeferred(bool lastFailed, bool lastAnswerFollows = false);
  // A file's completion could not go out because the plug-in is ending:
  // the transaction stores, answers, posts and completes nothing more, and
  // the restart takes up its files from what was stored before.
  void leaveAnswersForRestart() { answersLeft_ = true; }
  bool answersLeftForRestart() const { return answersLeft_; }

  // In transactional mode, when server's file is the last of the set to
  // end and every other file succeeded: renames the set's files into place
  // before that file's completion answers the sender, so that the requester
  // never hears of a set that is not there. The first rename that fails is
  // the result, its file's name in *failed.
  WUB_Status commitSetEndingWith(WUB_VelaFTServer* server, const char** failed);

  // A sender's restart at server's file says every file of the set before
  // it came, which a machine stop that lost messages in flight can belie.
  // True, with the first such file named in *lost, when a set placed as one
  // holds one of them without its final status: the set then ends failed
  // with the restart's answer (processRequest).
  bool lostBeforeRestartOf(const WUB_VelaFTServer* server, std::string* lost);

  // A sender's restart at server's file, which this transfer placed before
  // the stop, while this set knows no other file: the set ended in place
  // before the stop. True when so; the transaction then answers each file
  // on its own, ends with that file and tells no one of the set again.
  bool takeAsPlacedBeforeStop(const WUB_VelaFTServer* server);

  WUB_ServerTransaction* nextTransaction() const { return next_; }

 private:
  // A deferred answer sent and waiting for its unit's commit: the file's
  // slot and whether its receiver was parked before.
  struct AnswerInUnit {
    size_t slot;
    bool parked;
  };
  void commitAnswers(std::vector<AnswerInUnit>* unit, bool failed, bool flushLater);
  // failedSetsAnswer: the file was answered as removed with its failed set,
  // which its result then says too.
  void answerSettled(AnswerInUnit answer, bool failedSetsAnswer);
  static WUB_Status genTransaction(WUB_PluginBase* plugin, const WUB_Hdr* hdr,
                                   WUB_ServerTransaction** out, yixTransaction* transaction);
  // restart: the record came from the store, and a failure is answered to
  // no sender. fillStatus is the result of filling the record from the
  // header (tooLong: the text refused).
  static WUB_Status createTransaction(WUB_PluginBase* plugin, const WUB_TransactionRecord& record,
                                      bool restart, const WUB_Hdr* hdr, yixTransaction* transaction,
                                      WUB_Status fillStatus, const char* tooLong,
                                      WUB_ServerTransaction** out);
  WUB_Status initObject(const WUB_TransactionRecord& record, bool restart);
  WUB_Status allocFileElements();
  WUB_Status checkpointTransaction();
  // A finished file's held checkpoint and the set's record that counts it
  // stored in one unit (a file of a transactional set parked first): the
  // unit of the commit of carrier (the datagram that ended the file,
  // committed next) where given and, in transactional mode, while the set
  // goes on; else one of its own.
  WUB_Status storeCounted(WUB_VelaFTServer* server, const uint8_t* carrier);
  WUB_Status createServer(yixTransaction* transaction, const WUB_Hdr* hdr, yixVelaMessage* message,
                          WUB_VelaFTServer** out);
  WUB_Status newServer(WUB_VelaFTServer** out);
  // Ends the transaction when every file is posted: notification, receivers
  // (transactional deletes), then the object itself. True when it is gone.
  static bool deleteTransaction(WUB_ServerTransaction* transaction);
  // A restored record that passed the head's checks but does not decode:
  // the recovery is told, and status is given back.
  static WUB_Status damagedRecord(WUB_PluginBase* plugin, WUB_Status status);
  WUB_Status deleteServers();
  // After a notification that could not go: the set's records stay for a
  // restart to tell of it again, up to WUB_NOTIFY_ATTEMPTS tries, after
  // which they end as after a notification that went.
  void keepForNotification();
  // Renames every receiver's finished output into place, last's last (it
  // may not be among the receivers yet), stopping at the first failure;
  // then syncs each folder renamed into once.
  WUB_Status commitOutputFiles(WUB_VelaFTServer* last, const char** failed);
  // Waits until every byte of the set's files is on the disk (their folders
  // opened into folders); the first failure is the set's.
  WUB_Status putBytesOnDisk(const std::vector<WUB_VelaFTServer*>& set, WUB_FolderSyncs* folders,
                            const char** failed);
  // Readies every file of the set for its rename and stores their placing
  // marks, many in one unit of work, before any rename.
  WUB_Status storePlacingMarks(const std::vector<WUB_VelaFTServer*>& set, const char** failed);
  WUB_Status sendNotification();
  WUB_Status buildNotifyXML(class WUB_XML* xml, const char** document, uint32_t* length);
  WUB_Status insertResults(class WUB_XML* xml);
  // Posts a file's final status to its element; true when it was counted.
  // count false: a restored status, counted by countRestoredFinals.
  bool postFinal(size_t index, WUB_Status status, const char* errorValue, const char* errorInfo,
                 const WUB_VelaFTServer* server = nullptr, bool count = true);
  WUB_Status postStatus(WUB_VelaFTServer* server, WUB_Status status, bool count,
                        const uint8_t* carrier = nullptr);
  // After a restored final status: raises the posted count to the number
  // of files with a final status when it is below it.
  void countRestoredFinals();
  // Ends the set before its files are all posted (expiry, the sender's
  // error notice, a restart that failed): the count becomes the file count.
  void endUnposted();
  // A sender's restart request for fileNumber: the posted count becomes the
  // files before it and those from it on with a final status.
  void countSenderRestartAt(uint16_t fileNumber);
  // Ends a set whose restart lostBeforeRestartOf refused, with server's
  // file: the sender gives the request up on that answer.
  void endSetLostInStop(WUB_VelaFTServer* server, const WUB_Hdr* hdr);
  // Whether the set knows of no file but server's: no other receiver, no
  // file with a status.
  bool knowsOnly(const WUB_VelaFTServer* server) const;
  // A datagram of a file this transfer placed before a stop, come again
  // and the first message of a set made for it: the set ended before the
  // stop and was told of then, so the datagram, its receiver and the set
  // go without a word. True when so.
  static bool dropLeftOverOfPlacedSet(WUB_ServerTransaction* t, WUB_VelaFTServer* server,
                                      yixTransaction* transaction);
  // Outside transactional mode, a datagram of a file this transfer placed
  // before a stop, come again after the file's records went: the file ends
  // whole with it. True when so.
  bool endsRepeatOfPlacedFile(const WUB_VelaFTServer* server) const;
  // The name of a file of the set: its receiver's target, else its place.
  std::string fileName(size_t index) const;
  // Whether the file came whole: its final status is posted, or its
  // receiver waits with a whole file for the set's answer.
  bool cameWhole(size_t index) const;
  // A file of the set that did not come whole (last, which ends the set,
  // counts as whole); its name in unplaced_, else false.
  bool findUnplaceable(const WUB_VelaFTServer* last);
  static WUB_Status sendLoadBalanceResponse(WUB_PluginBase* plugin, yixTransaction* transaction,
                                            const WUB_Hdr* hdr);
  static WUB_Status sendResponse(WUB_PluginBase* plugin, yixTransaction* transaction,
                                 const WUB_Hdr* hdr, WUB_Status status, const char* text);
  // The transaction of a file's message; null when the message cannot be
  // placed, which is then finished (a request answered, a datagram
  // committed and completed).
  static WUB_ServerTransaction* transactionOf(WUB_PluginBase* plugin, yixTransaction* transaction,
                                              const WUB_Hdr* hdr, bool request, WUB_Status* status);
  // Posts the file's status (from its receiver, or without one), then ends
  // the transaction when every file is posted. carrier: the TID whose
  // commit follows, which may store the file's records (storeCounted).
  void postFile(WUB_VelaFTServer* server, uint16_t fileNumber, WUB_Status status,
                const uint8_t* carrier = nullptr);
  // A file whose receiver could not be made: its status goes to its element.
  WUB_Status postFailure(uint16_t fileNumber, WUB_Status status);
  void destroyServer(size_t index);

  WUB_PluginBase* plugin_;
  WUB_ServerTransaction* next_ = nullptr;
  WUB_ServerTransaction* previous_ = nullptr;
  // One element a file, owned by the file list; status WUB_InitTransfer
  // (67) until the file's final status is posted.
  WUB_FileListElement** elements_ = nullptr;
  WUB_VelaFTServer** servers_ = nullptr;
  size_t slots_ = 0;
  // The file that kept the set from its placing.
  std::string unplaced_;
  // What the results name for each file, taken from its receiver.
  struct FileResult {
    std::string name;
    uint32_t size = 0;
    uint32_t datagrams = 0;
  };
  std::vector<FileResult> results_;
  WUB_Status transactionStatus_ = WUB_Success;
  WUB_TransactionRecord record_;
  // Left to the restart with its records stored: a stop, or a notification
  // that could not go.
  bool released_ = false;
  // The set's record left the work queue with its files' (deleteServers).
  bool recordCompleted_ = false;
  // Room the work queue's cache keeps for the set's records until its end.
  uint32_t setRoom_ = 0;
  bool answersLeft_ = false;
  // Restarted with a datagram that ended a file still to come again.
  bool datagramComesAgain_ = false;
  // Ended by endUnposted: a file without a final status then never ended.
  // Otherwise such a file is one the restored count had while its own
  // record was gone.
  bool endedUnposted_ = false;
  // Rebuilt by the recovery, whose pass has not ended yet.
  bool restoring_ = false;
  // Rebuilt from its stored record, not made for a message that came.
  bool restored_ = false;
  // A sender's restart was refused: files before it never came whole.
  bool lostInStop_ = false;
  // The set ended in place before a stop (takeAsPlacedBeforeStop).
  bool placedBeforeStop_ = false;
};
