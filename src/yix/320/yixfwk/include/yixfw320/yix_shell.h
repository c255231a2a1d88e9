// A plug-in's only way back into the framework. Every call runs on the
// plug-in's synchronizer thread. Results: 0 success, -1 refused (getStatus()
// says why), -2 YIX_SUSPEND (call suspend), -3 YIX_ABORT (end the work).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320_export.h"

class yixMessageEvent;
class yixTransactionEvent;
class yixTransaction;
class yixPlugInData;
class yixVelaMessage;
namespace yixfwk {
class PlugInSynchronizer;
class XactStatusEvent;
struct JettisonDetails;
}  // namespace yixfwk

// YIX_ABORT (-3) comes with the framework's results.
inline constexpr int YIX_SUSPEND = -2;

class YIXFW320_EXPORT yixShell {
 public:
  explicit yixShell(yixfwk::PlugInSynchronizer* synchronizer);
  virtual ~yixShell() = default;

  // Waits for the next piece of work in the direction (1 inbound,
  // 2 outbound, 3 either) and delivers it to receiveRequest or
  // receiveResponse; wait null: no limit, 0: no wait, else milliseconds.
  int dispatch(int direction, long* wait);
  // Honours the framework's suspend request; null waits until resumed.
  int suspend(long* wait);
  // Sends the plug-in's response of an inbound transaction; the framework
  // keeps its own copy of the message.
  int sendResponse(unsigned char tid[24], yixVelaMessage* message);
  // The same for a message the plug-in gives up: the framework keeps it as
  // it is, so its data is not copied. Its stored theme is dropped, as the
  // copy of the call above leaves it out.
  int sendResponse(unsigned char tid[24], std::unique_ptr<yixVelaMessage> message);
  // A new outbound transaction: an all-zero TID is filled with a new id;
  // -1 with 0x8000005f for a TID the work queue holds. The transaction is
  // stored when the shell next works on the work queue, together with the
  // others created meanwhile.
  int createTID(unsigned char tid[24], bool themeAction);
  // As createTID; with yixFlush::Later its record waits for no flush of
  // its own: a later durable commit on the work queue carries it, and a
  // machine stop before that leaves the transaction never created.
  int createTID(unsigned char tid[24], bool themeAction, yixFlush flush);
  // Only inside the plug-in's createTID: the new inbound transaction and
  // its message move to the plug-in's own TID.
  int setTID(unsigned char tid[24], bool unused = false);
  // Sends a request or datagram (kinds 4, 5) of an outbound transaction;
  // the framework keeps its own copy of the message.
  int sendRequest(unsigned char tid[24], yixVelaMessage* message);
  // User data of the transaction under an id above 26: stored in the work
  // queue, or kept in memory until the commit.
  int setUserData(unsigned char tid[24], unsigned int length, void* data, bool inMemory,
                  unsigned long id);
  int setUserData(unsigned char tid[24], unsigned int length, void* data, unsigned long id) {
    return setUserData(tid, length, data, false, id);
  }
  // One record of user data for setUserDataTogether; tid is 24 bytes.
  struct UserData {
    const unsigned char* tid;
    unsigned long id;
    const void* data;
    unsigned int length;
    // When set, the vector whose bytes data and length name: the shell may
    // take them in place of a copy, leaving it empty.
    std::vector<uint8_t>* bytes = nullptr;
    // Later: the record's write does not make its unit wait for the disk
    // (nor does the write of its transaction's list, when every new record
    // says so). Only for a record whose every dependant comes after a later
    // durable commit on the work queue, which carries it there; a kill
    // leaves it stored all the same.
    yixFlush flush = yixFlush::Wait;
  };
  // The records, of one transaction or several, stored in the work queue
  // in one unit of work: all or none. Results as setUserData's (-1 with
  // 0x8000005f for a TID the work queue does not hold); a TID and id named
  // twice are refused (0x80000059) before anything is stored.
  int setUserDataTogether(const UserData* records, size_t count);
  // The records, of other transactions, kept until the commit of tid and
  // stored in one unit of work with it where that commit takes a response
  // or an inbound request the owner holds (Synchronous mode) and each
  // record replaces one its
  // transaction lists: the owner's commit writes them with the take, so a
  // stop leaves both or neither. Otherwise the commit stores them first, as
  // setUserDataTogether does, and fails without committing when that
  // fails. A later call for tid replaces what it kept. Checks as
  // setUserDataTogether's, before anything is kept.
  int setUserDataWithCommit(unsigned char tid[24], const UserData* records, size_t count);
  // As setUserDataTogether, and in the same unit of work the count
  // transactions of tids (24 bytes each one after another), done and not
  // among the records', leave the work queue as complete takes them
  // (Synchronous mode): a stop leaves the records and the removals together
  // or neither, and one unit goes where two did. *completed says whether
  // they left; where they cannot, the records are stored on their own and
  // the caller completes them as usual.
  int setUserDataCompleting(const UserData* records, size_t count, const unsigned char* tids,
                            size_t tidCount, bool* completed);
  // Copies the data when *length is room enough; *length becomes its size.
  int getUserData(unsigned char tid[24], unsigned int* length, void* buffer, unsigned long id);
  // The plug-in's work on the transaction is done.
  int commit(unsigned char tid[24]);
  // As commit; with yixFlush::Later the unit of the owner that holds the
  // transaction's message (Synchronous mode) waits for no flush of its own.
  // Only where nothing that depends on the commit leaves the process before
  // a later durable commit on the work queue, which carries it to the disk:
  // a kill leaves it all the same, a machine stop before that commit the
  // message as never taken.
  int commit(unsigned char tid[24], yixFlush flush);
  // As commit, for a plug-in that completes the transaction next. In the
  // Synchronous mode the owner's unit that delivers an outbound
  // transaction's messages, or takes its response, may remove it too (a
  // stop then leaves both or neither): *completed says whether it did; if
  // not, complete follows as usual.
  int commitCompleting(unsigned char tid[24], yixFlush flush, bool* completed);
  // The transaction is finished: it leaves the work queue.
  int complete(unsigned char tid[24]);
  // As complete for each of count TIDs, 24 bytes each one after another
  // in tids. With nothing pending in the shell's unit, they all leave in
  // one unit of work where complete would take each record at once
  // (Synchronous mode), or are all stored COMPLETE in one unit for their
  // owners to remove (Asynchronous mode); when one of them cannot, that
  // unit is undone and each is completed on its own. 0, or the first
  // failure.
  int completeTogether(const unsigned char* tids, size_t count);
  // As commit for each of count TIDs (24 bytes each one after another in
  // tids), results[i] the outcome of the i-th. In the Synchronous mode,
  // TIDs of inbound transactions of one server that hold nothing but the
  // plug-in's response (or of outbound ones that hold nothing but their
  // first message, as commitInOneUnit) go in one unit of the owner's work,
  // which puts every message and commits them together; when that unit is refused
  // (among others, when its answers go to more than one requester),
  // each is committed on its own, in order. After a failure while the
  // synchronizer ends the rest are not tried and take that failure. 0, or
  // the first failure.
  int commitTogether(const unsigned char* tids, size_t count, yixFlush flush, int* results);
  // The commits of count outbound transactions (24-byte TIDs one after
  // another in tids), each holding nothing but its first message, in one
  // unit of the client's work (Synchronous mode): every message put and
  // committed together, or none. They all go to one service: a unit that
  // lost some for want of a queue lost them all. completing (optional):
  // the i-th is completed next, and its record may leave the work queue
  // with the unit; completed[i] says whether it did, else complete
  // follows as usual. 1 committed; 0 not taken, nothing changed (each is
  // then committed on its own); -3 the wait was cut short and the unit may
  // still commit (none is to be committed again); -1 refused.
  int commitInOneUnit(const unsigned char* tids, size_t count, yixFlush flush,
                      const bool* completing, bool* completed);
  // The most answers commitTogether puts in one unit: the server holds the
  // work queue's write lock no longer than this many at a time.
  static constexpr size_t kAnswersPerUnit = 64;
  // The plug-in's exception code (with 0x20000000) as its message library
  // describes it: a jettison or rollback of the transaction's messages, a
  // report, or both; retry prepares the configuration's retry wait.
  int exception(unsigned char tid[24], bool retry, unsigned long code, const char* text1,
                const char* text2, const char* text3, const char* text4);
  // The last call's error code.
  unsigned long getStatus();
  // Whether the synchronizer is ending or stopping: the plug-in's next
  // dispatch aborts, and what it cannot finish now waits for its restart.
  bool ending();
  // values holds *count + 1 values: [0] the transaction's code (always
  // written), then one code per message entry of the transaction; -1 when
  // more than *count entries exist. *count becomes the number of entries.
  int getStatus(unsigned char tid[24], unsigned int* count, unsigned long* values);
  // How many requests and datagrams (kinds 4, 5) of the outbound
  // transaction the work queue holds still to be delivered; those a commit
  // has yet to store are not counted. -3 on a work-queue failure.
  int storedOutbound(const unsigned char tid[24], unsigned int* count);
  // The name of the work queue the plug-in's transactions are stored in
  // (its dispatcher's WorkQueueName or StorageQ); empty without one.
  std::string workQueueName() const;
  // A set of transactions the plug-in answers or completes together at its
  // end: the work queue's cache keeps room for their records until then
  // (within yixCache::kMostWidened for all sets), so that the set's end
  // finds them there. Returns the room held, which releaseRoomForSet gives
  // back; 0 where the cache drops nothing anyway.
  uint32_t holdRoomForSet(uint32_t transactions);
  void releaseRoomForSet(uint32_t room);

  // Used by the synchronizer when it ends: dismisses what is left.
  void killWIP();

 private:
  // Both store the transactions created since the last call first, unless
  // told not to (createTID).
  int basicCheck(bool storeCreations = true);
  int extendedCheck(bool storeCreations = true);
  // complete's: the extended check, but a stop on a failure still lets
  // the plug-in complete what it finished while its start runs.
  int completeCheck();
  int modeCheck();
  int fail(uint32_t code, int result);
  // The transaction of the TID: the current one or a peeked copy, which
  // owned then holds; 0, -1 not stored, -3 storage failure.
  int initTransaction(const unsigned char* tid, std::unique_ptr<yixTransaction>& owned,
                      yixTransaction** out);
  yixfwk::XactStatusEvent* findXactEvent(const unsigned char* tid);
  // An outbound transaction whose requests wait in memory for the commit
  // is in REQUEST while its record still says INIT: the commit stores what
  // follows, and a restart makes such a record INIT again all the same.
  void applyHeldStatus(yixTransaction& transaction);
  // complete: whether the status lets the transaction complete, and the
  // take of its record (for update where it is rewritten).
  bool completable(const yixTransaction& transaction);
  int takeToComplete(const unsigned char* tid, bool update, yixTransaction& taken);
  // Takes the user data the transaction lists into the unit of work.
  int takeUserData(const yixTransaction& taken);
  // completeTogether's one unit; false when it was undone.
  bool completeInOneUnit(const unsigned char* tids, size_t count);
  // The takes (or, with marks, the stores of COMPLETE) that complete each
  // TID, in the open unit: 0, else the unit is to be undone.
  int stageCompletes(const unsigned char* tids, size_t count, bool marks);
  // One unit of the owner for commitTogether and commitInOneUnit: 1
  // committed, 0 not taken (nothing changed), -3 the wait for the owner
  // was cut short.
  int putInOneUnit(const unsigned char* tids, size_t count, yixFlush flush,
                   const bool* completing = nullptr, bool* completed = nullptr);
  // The one message entry of a transaction whose commit puts only it (an
  // inbound one's response, an outbound one's first request or datagram),
  // or null.
  yixMessageEvent* onlyMessage(const unsigned char* tid, yixfwk::XactStatusEvent** status);
  // The flush of a record the shell's own unit writes where its plug-in
  // asked for flush: this connection's units let no message go
  // (Synchronous, Asynchronous), so a record they lose to a machine stop
  // is one a kill before the write leaves too. Where the synchronizer
  // receives itself, they wait for the disk.
  yixFlush recordFlush(yixFlush asked) const;
  int dismissEvents(yixfwk::XactStatusEvent& status, int requestAction, int responseAction,
                    const yixfwk::JettisonDetails* details = nullptr);
  // deliveryCode 16 has the owner jettison the stored messages it delivers,
  // reported with the plug-in's code and texts when details are given.
  int commitActiv(int result, yixfwk::XactStatusEvent& status, bool responseTaken = false,
                  int32_t deliveryCode = 0, const yixfwk::JettisonDetails* details = nullptr,
                  yixFlush flush = yixFlush::Wait);
  // A transaction the messaging core failed (dispatch of type 25): the
  // plug-in's respondToVelaException decides its messages' fate.
  int handleTransError(yixfwk::XactStatusEvent& status);
  int jettisonTransaction(yixTransaction& transaction, yixfwk::XactStatusEvent& status,
                          const yixfwk::JettisonDetails& details, uint32_t* finalStatus);
  int rollbackTransaction(yixTransaction& transaction, yixfwk::XactStatusEvent& status,
                          const yixfwk::JettisonDetails& details, uint32_t* finalStatus);
  // Reads the transaction for update and stores the status; -1 (0x8000005b)
  // or updateStatus's -3 on failure.
  int storeStatus(const unsigned char* tid, uint32_t status);
  // Removes the transaction's entries. A side the commit left (its
  // messages still to be committed, a response held while more was sent)
  // keeps its entries and, with them, the status entry.
  int wrapupActiv(const unsigned char* tid, int kind, bool leftRequests = false,
                  bool leftResponses = false);
  yixfwk::XactStatusEvent& statusEventFor(const unsigned char* tid, uint32_t origin,
                                          uint32_t direction, uint32_t status);
  void appendWip(std::unique_ptr<yixTransactionEvent> entry);
  int updateStatus(yixTransaction& transaction, uint32_t status, yixFlush flush = yixFlush::Wait);
  // Stores the created transactions in one unit of work; 0, or -3 after a
  // report and a stop.
  int storeCreated();
  void dropMemoryData(const unsigned char* tid, uint32_t id);
  // Copies size bytes of user data into buffer when *length has room for
  // them; *length becomes size either way.
  int giveUserData(const uint8_t* data, size_t size, unsigned int* length, void* buffer);
  static bool knowsUserData(const yixTransaction& transaction, unsigned long id);
  // The records by transaction, each transaction peeked: 0, or the checks'
  // failure (a bad record, a TID and id named twice, a TID not stored).
  using UserDataGroups = std::vector<std::vector<const UserData*>>;
  int groupUserData(const UserData* records, size_t count, UserDataGroups* byTid,
                    std::vector<std::unique_ptr<yixTransaction>>* peeked);
  // Stages each group's records in the open unit (as setUserDataTogether).
  int stageGroups(const UserDataGroups& byTid,
                  const std::vector<std::unique_ptr<yixTransaction>>& peeked);
  // The stored transaction of the TID, browsed; 0, -1 with 0x8000005f when
  // it is not stored, or -3 after a stop.
  int peekTransaction(yixTransaction& transaction);
  // Writes the transaction's records into the unit of work, not yet
  // committed: over the stored ones whose ids peeked lists, the others as
  // new ones, their ids added to the transaction in one write.
  int stageUserData(const yixTransaction& peeked, unsigned char tid[24],
                    const std::vector<const UserData*>& records);
  // The stored record of a known id, updated under its own key.
  int replaceUserData(unsigned char tid[24], const UserData& data);
  // Records whose ids the transaction did not list when peeked.
  int addUserData(unsigned char tid[24], const std::vector<const UserData*>& records);
  // Writes the record into the unit; rc is the outcome so far.
  int writeUserData(yixPlugInData& record, const UserData& data, int rc);
  // Commits what was staged when rc is 0; anything else rolls it back.
  int commitUserData(int rc);
  // Writes the transaction's user data kept in memory and adds its ids.
  int persistMemoryData(yixTransaction& stored, yixFlush flush = yixFlush::Wait);
  // Hands an inbound transaction's user data kept in memory to the owner
  // that holds its request, to be written by the owner's commit; what it
  // does not take stays for persistMemoryData.
  void handMemoryData(yixfwk::XactStatusEvent& status);
  // Records kept for the commit of a transaction (setUserDataWithCommit).
  struct HeldUserData {
    unsigned char commitTid[24];
    unsigned char tid[24];
    unsigned long id;
    bool listed;  // its transaction listed the id when it was kept
    std::vector<uint8_t> bytes;
    yixFlush flush;  // as the record's UserData said
  };
  std::vector<HeldUserData> takeHeldData(const unsigned char* commitTid);
  // Whether every record replaces one its transaction lists.
  static bool replacesOnly(const std::vector<HeldUserData>& held);
  // Stores the records in one unit of work of the shell's own; 0 or the
  // failure. The records are gone either way.
  int storeHeldData(std::vector<HeldUserData>& held);
  // What the commit of tid does first with the records kept for it: kept
  // for the commit event where the commit takes a message the owner may
  // hold (a response, or an inbound request; status is the transaction's),
  // else stored now. 0, or the failure of storing them.
  int settleHeldData(const unsigned char* tid, yixfwk::XactStatusEvent* status, bool ownerTakes);
  // The records settleHeldData kept for the commit event, as its items.
  std::vector<yixCommitEvent::Item> takeHanding();
  // Whether the list holds an entry of the type for tid.
  bool holdsEntry(const unsigned char* tid, int type);
  bool holdsMemoryData(const unsigned char* tid);
  // Whether the shell's unit of work may hold anything to commit.
  bool unitHoldsWork();
  // Marks the plug-in's messages of the transaction held in memory that
  // the commit delivers (requests and datagrams, responses) to be put
  // without a flush of their own (a commit with yixFlush::Later).
  void putHeldFlushLater(const unsigned char* tid, bool requests, bool responses);
  // Reports the current event as dropped for why; 0, as a dispatch that
  // found no work.
  int dropEvent(const char* why);
  int endDispatch(int result);
  static void copyEvent(const yixMessageEvent& from, yixMessageEvent& to);
  // Stops the synchronizer; -3.
  int stop();

  yixfwk::PlugInSynchronizer* sync_;
  std::vector<HeldUserData> heldForCommit_;
  std::vector<HeldUserData> handing_;
  // commitCompleting's request to the commit under way, and its answer.
  bool completeWithCommit_ = false;
  bool completedWithCommit_ = false;
};
