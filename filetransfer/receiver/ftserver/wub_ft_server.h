// The receiver: one object per file of a transfer transaction. It takes the
// file's request and data datagrams in any order, writes the output file
// under a temporary name beside the target (named after the transfer's TID
// and the file's index) and renames it into place once the file is
// complete, keeps early datagrams in the messaging layer's transaction data,
// checkpoints its transfer record and carries on from it after a restart,
// cutting the file back to the checkpoint's end first. Every path from the
// peer is confined to ReceivePath, or DefaultReceivePath and DefaultPath.
// Only the plug-in's synchronizer thread uses a receiver; it takes no locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wub_datagram_checks.h"
#include "wub_file.h"
#include "wub_path.h"
#include "wub_plugin_base.h"
#include "wub_records.h"
#include "wub_transfer_record.h"
#include "wub_translate.h"

class WUB_FolderSyncs;
class WUB_ServerTransaction;
class WUB_LDAPParameters;
class WUB_Compression;
class WUB_NLS;
class yixTransaction;
class yixVelaMessage;

inline constexpr size_t WUB_QUALIFIED_NAME_SIZE = 1025;

class WUB_VelaFTServer : public WUB_Translate {
 public:
  // owner may be null (a receiver used on its own, as the message-to-file
  // server does).
  WUB_VelaFTServer(WUB_PluginBase* plugin, WUB_ServerTransaction* owner);
  ~WUB_VelaFTServer() override;
  WUB_VelaFTServer(const WUB_VelaFTServer&) = delete;
  WUB_VelaFTServer& operator=(const WUB_VelaFTServer&) = delete;

  static WUB_Status initOnce() { return WUB_Success; }

  // First message of a file, and every request message. message holds the
  // whole wire message of size bytes, header already read into hdr. 0 while
  // the file is in progress, else its final status.
  WUB_Status setupRequest(yixTransaction* transaction, const WUB_Hdr* hdr, uint8_t* message,
                          size_t size);
  WUB_Status setupRequest(yixTransaction* transaction, const WUB_Hdr* hdr, yixVelaMessage* message);
  // Every later data datagram of the file.
  WUB_Status processDatagram(const WUB_Hdr* hdr, yixVelaMessage* message,
                             const uint8_t datagramTID[24]);
  // Rebuilds the receiver from a stored transfer record (size bytes).
  WUB_Status setupRestartRequest(const uint8_t* storedRecord, size_t size);

  // In transactional mode the output stays under its temporary name until
  // the whole transaction succeeds (commitOutputFile) or fails (deleteFile).
  void setTransactional(bool transactional) { transactional_ = transactional; }
  // Renames a finished temporary output into place and syncs its folder;
  // 0 when there is none.
  WUB_Status commitOutputFile();
  // An append written under the target's own name, with no temporary file.
  bool appendsInPlace() const {
    return (transfer().fileDescriptor.flags & WUB_FD_APPEND) && names().temporaryFilename.empty();
  }
  // A finished temporary output not yet renamed into place.
  bool awaitsPlacing() const {
    return !names().temporaryFilename.empty() && !renamed_ && !placedBeforeStop_;
  }
  // Closes that output and marks its transfer record as placing; when the
  // mark is new, *due is set and the record to store before the rename is
  // encoded into placing (WUB_TRANSFER_RECORD_SIZE bytes). A set's owner
  // stores its files' records together; placeOutputFile stores one left due.
  WUB_Status readyToPlace(uint8_t* placing, bool* due);
  const uint8_t* requestTID() const { return transfer().requestTID; }
  // The rename alone: the folder it changed goes to folders, whose owner
  // syncs it (one sync for every file of a set renamed into it) before any
  // answer tells of the file.
  WUB_Status placeOutputFile(WUB_FolderSyncs* folders);
  // Before its set's placing marks: waits for the sync started as the file
  // ended, or syncs a temporary an earlier run wrote (a kill may have left
  // its bytes in memory only), through its folder in folders; so is a file
  // an earlier run appended to.
  WUB_Status putBytesOnDisk(WUB_FolderSyncs* folders);
  // Records a failed sync of the folder this file was renamed into.
  WUB_Status folderSyncFailed(int error);
  // Removes what this receiver wrote: its temporary file, or, for a file it
  // appended to, the bytes it added; the target itself only for the peer's
  // delete request or after the receiver renamed it into place. sendResponse
  // answers with response type 11.
  WUB_Status deleteFile(bool sendResponse);
  // Closes the output and removes a temporary file never renamed into
  // place; nothing else of the target is touched.
  void dropTemporary();
  // Outside a set, an append written under the target's own name that did
  // not arrive whole leaves the target as it was: cut back to what it
  // held, or removed when the append made it.
  void undoFailedAppend();
  // The same for a file a restart restored and nothing touched since,
  // whose names are made only when its sender restarts it.
  void dropAnyTemporary();
  // Removes the temporary names of every file of this file's set (fileCount
  // of them) beside this file's own, also of files no receiver holds any
  // more (a machine stop lost their records); never a target. Returns the
  // folder swept ("" when none), so a set sweeps each folder once.
  std::string dropSetTemporaries(size_t fileCount, const std::string& sweptAlready);

  // A finished file of a transactional set waits for the set's end with its
  // transfer record and name packed: the set keeps every such receiver
  // until it ends, so what each one holds counts many times. Any use
  // unpacks them again; only a receiver no call is using is parked.
  void park();
  bool parked() const { return !state_; }
  // What the receiver holds for itself: the object, its record and names
  // as they are kept, and its output file and path objects, in bytes.
  size_t keptBytes() const;

  // A file of a set that waits for the set's end leaves the checkpoint of
  // its last datagram, and that datagram's completion, to its set, which
  // stores the checkpoint with its own record that counts the file.
  bool holdsCheckpoint() const { return heldCheckpoint_; }
  // A file of a set is renamed and answered only at the set's end, which
  // first stores the set's placing marks in a durable unit (while the
  // recovery keeps records): until then nothing of this file leaves, so the
  // takes of its request and datagrams need no flush of their own.
  bool setEndCarriesTakes() const;
  // Stores a checkpoint left to the set (kept with the set's record when
  // the recovery keeps records together); nothing when none is held.
  WUB_Status storeHeldCheckpoint();

  // The plug-in ends without finishing the file: the destructor then leaves
  // the stored record and the kept datagrams for a later start.
  void keepStoredState() { keepStoredState_ = true; }
  // The completion could not go out because the plug-in is ending: nothing
  // more of the file is stored or completed, so that the restart finds it
  // as a kill before the answer leaves it, takes its last message again
  // and answers then.
  bool answerLeftForRestart() const { return answerLeft_; }
  // The transactions the destructor would complete, added to tids for the
  // caller to complete together with others': the destructor then leaves
  // them.
  void passCompletions(std::vector<WUB_PluginBase::TidBytes>* tids);

  // Answers the sender with a response of the type. An answer that cannot
  // be sent is reported by the plug-in (console and last error) and leaves
  // the file's outcome alone: a sender that hears nothing ends its request
  // at the request's expiry, and a restarted sender's restart request is
  // answered from the transfer record.
  // With flushLater the answer's unit waits for no flush of its own.
  // Without commit the response waits for the caller's commit
  // (WUB_PluginBase::commitResponses).
  WUB_Status sendRequestResponse(uint16_t type, bool flushLater = false, bool commit = true);
  WUB_Status checkCompletion();
  WUB_Status parseRequest() { return WUB_Success; }
  // A file whose completion waited for its transactional set's end: it is
  // answered now, as a success, or when setFailed as a file removed with
  // its set (WUB_OutputFileDeleted). Nothing for a file that waits for no
  // answer. flushLater: a later answer of the set, a durable commit on the
  // same work queue, follows this one (see answerCompletion).
  // The response goes without its commit: true when it waits for it, and
  // deferredAnswerCommitted then takes the commit's outcome; otherwise the
  // file is settled already.
  bool sendDeferredAnswer(bool setFailed, bool flushLater = false);
  // After the commit of the response sendDeferredAnswer sent: the outcome
  // as a commit of its own would leave it, and the file's checkpoint.
  void deferredAnswerCommitted(WUB_Status committed);
  bool answerDeferredPending() const {
    return (transfer().serverFlags & WUB_SRV_ANSWER_DEFERRED) != 0;
  }

  // Final or running status of the file, and what the owner posts.
  WUB_Status serverStatus() const { return static_cast<WUB_Status>(response_.status); }
  const WUB_TransferRecord& transferRecord() const { return transfer(); }
  int16_t transactionIndex() const { return transfer().transactionIndex; }
  const char* qualifiedFilename() const { return qualifiedBuffer(); }
  // The target was found placed by this transfer before a stop: nothing of
  // the file is written again.
  bool placedBeforeStop() const { return placedBeforeStop_; }
  // The temporary name the output is written under ("" when written in place).
  const std::string& temporaryFilename() const { return names().temporaryFilename; }

 protected:
  // The answer to a sender's restart of a file of a set placed as one fails
  // when the set lacks a file before it (lost with a machine stop); that of
  // a file this transfer placed, in a set that ended, says it came whole.
  void refuseRestartPastLostFiles();
  // After the restart answer of a file whose set was placed before the
  // stop (received whole): the file ends now, with a completion of its
  // own, and status becomes its final one. Otherwise status as it is.
  WUB_Status endAnsweredAlone(WUB_Status status);
  // The transfer log's line of this file, with its status.
  void logTransferReceived();
  // Preparation of a new file.
  WUB_Status initRequest(const WUB_Hdr* hdr);
  WUB_Status initNewRequest(const WUB_Hdr* hdr);
  WUB_Status setupPath();
  void setFileOpenOptions();
  WUB_Status setupFileOpen();
  WUB_Status openFile();
  // The output file's failure (with the system's text), named by the
  // target the peer asked for, never by the temporary it is written under.
  WUB_Status outputFailed();
  // Closes the output once its size and time are in the transfer record:
  // a checkpoint after the close (after the rename too) stores those.
  WUB_Status closeOutput();
  WUB_Status verifyFile();
  WUB_Status queryFile();
  // A restored file whose request came after its datagrams and was left
  // untaken before the stop: the kept ones were never replayed.
  bool requestLeftBeforeStop() const;
  // The request transaction the file's record goes under from now on.
  void takeRequestTID(yixTransaction* transaction);
  WUB_Status setupSenderRestart(yixTransaction* transaction, const WUB_Hdr* hdr, uint8_t* message,
                                size_t size);
  // The transaction that keeps datagrams which came ahead of their turn,
  // made with the first such datagram: most files never need one.
  WUB_Status createDatagramStorageTID();
  // The transaction alone, with its own record; no transfer record.
  WUB_Status makeDatagramStorage();
  bool keepsDatagrams() const { return transfer().datagramStorageTID[0] != 0; }

  // Datagrams.
  WUB_Status processDatagramData(const WUB_Hdr* hdr, uint8_t* message, size_t size);
  WUB_Status saveOutOfSequenceDatagram(const WUB_Hdr* hdr, uint8_t* message, size_t size);
  WUB_Status processOutOfSequenceDatagrams();
  // Writes the kept datagrams that follow the last one written, each with
  // its checkpoint. gapIsError: one missing asks for the file again; else
  // the writing stops there.
  WUB_Status writeKeptDatagrams(bool gapIsError);
  // The datagram just written is the file's last, and the file's
  // completion stores the transfer record next, with nothing sent or
  // renamed first.
  bool completionCheckpointFollows() const;
  // An appended file is written in its target itself: before its request
  // no record says where its bytes began, and a stop would leave them to be
  // appended again. Its datagrams are kept until the request is here.
  bool holdsUntilRequest() const;
  // Every datagram the file announced is in (or the sender cancelled it)
  // and may be ended now.
  bool allDatagramsIn(bool cancelled) const;
  // The file's end once its datagrams are in: the kept ones written, the
  // bytes on the disk, the output closed and the file completed. held: the
  // file waits for its set's end, which stores its checkpoint. refused:
  // the shell refused to read a kept one, and the file is
  // left as it stands for the restart.
  WUB_Status endOfDatagrams(bool completionFollows, bool* held, bool* refused);
  // The request of a file some of whose datagrams came first.
  WUB_Status requestAfterDatagrams();
  // Leaves the request that came after its datagrams untaken, for the
  // restart to bring again.
  WUB_Status leaveRequestForRestart();
  // Notes the byte count a file's last datagram carries.
  void noteAnnouncedBytes(const WUB_DataDescriptor& dd);
  // Whether the bytes that came fall short of (or pass) the sender's count:
  // such a file is never placed under its name.
  bool bytesDifferFromSenders() const;
  // After a restart: what was written plus what is kept, when the stored
  // count missed a datagram kept just before the stop. False when the
  // shell refused a look: nothing is changed and the count is due again.
  bool recountKeptDatagrams();
  // lastOfDatagram: the caller checkpoints the datagram right after.
  WUB_Status processRecord(const WUB_Hdr* hdr, uint16_t index, const WUB_DataDescriptor& dd,
                           const WUB_DataRecord& dr, const uint8_t* data, bool lastOfDatagram);
  WUB_Status writeFile(const WUB_Hdr* hdr, const uint8_t* data, uint32_t length);
  // withCommit: the transfer's request is committed next, and the record
  // goes into that unit of work.
  WUB_Status checkpointTransfer(bool withCommit = false);
  // The transfer record as it stands, into stored (WUB_TRANSFER_RECORD_SIZE
  // bytes); false when this receiver keeps none.
  bool encodeCheckpoint(uint8_t* stored);
  // The record stored under the request's TID in the unit that ends the
  // transaction of retired (*completed: it did; else the caller ends it).
  WUB_Status storeCompleting(const uint8_t* retired, bool* completed);
  // The TID the transfer record is stored under: the request's, or before
  // the request comes the datagram storage's (made for it when need be);
  // null when none is kept.
  const uint8_t* recordHome();
  void traceRecoveryRecord() const;
  // A transactional file's part in its set's rename (see checkCompletion).
  WUB_Status commitSet();
  // The file's status as one removed with its failed set.
  WUB_Status removedWithSet();
  // The completion: the transfer log, the console and the response. With
  // flushLater the response and its commit wait for no flush: only for a
  // file already renamed, whose set's marks are on the disk, when a later
  // answer's durable commit follows; every step of the sender that depends
  // on this answer comes after that commit, or after its own durable
  // commit, in the same log. A machine stop before it leaves the answer
  // unsent, as a kill before its commit would.
  void answerCompletion(bool flushLater = false);
  // answerCompletion's parts: the log and console lines, then what the
  // response's send and commit came to.
  void announceCompletion();
  void completionSent(WUB_Status sent);
  // A deferred file's status and checkpoint once its answer is settled.
  void settleDeferredAnswer();
  void leaveAnswerForRestart();

  // Descriptor extensions behind the file descriptor; each advances *cursor
  // past what it read. A short or bad extension sets the server status.
  void storeExtendedFileDescriptor(const WUB_Hdr* hdr, uint8_t** cursor, const uint8_t* end);
  void storeExtendedParameters(const WUB_Hdr* hdr, uint8_t** cursor, const uint8_t* end);
  void storeVSAMAllocParameters(const WUB_Hdr* hdr, uint8_t** cursor, const uint8_t* end);

  WUB_Status initRestartRequest();
  // The output of a receiver rebuilt from a record stored before its
  // request, opened once its request or a datagram comes.
  void openRestoredOutput();
  WUB_Status verifyRestartDatagram(uint32_t fileSize, uint32_t dataLength);

  // Data-set operations, inactive for hierarchical files.
  WUB_Status mergeAllocParms();
  WUB_Status verifyVSAMDataset();
  WUB_Status setupPDSAppend() { return WUB_Success; }
  WUB_Status copyTempMember() { return WUB_Success; }

  // Sets the server status when it is still 0; returns the server status.
  WUB_Status setServerStatus(WUB_Status status);
  bool isRequest() const { return (transfer().serverFlags & WUB_SRV_REQUEST_RECEIVED) != 0; }
  bool restarted() const { return (transfer().serverFlags & WUB_SRV_RESTARTED) != 0; }
  // A file appended to in place by the run before a restart.
  bool appendedBeforeStop() const;
  // Where an appended file's own bytes begin: what the target held before.
  uint32_t appendedFrom() const;
  const WUB_LDAPParameters* parameters() const;
  // MaxDataMessageSize: no expanded record may be larger.
  uint32_t maxDataMessageSize() const;
  WUB_NLS* nls();
  WUB_Compression* compression();
  // The clear target password into out (65 bytes); false when it cannot be
  // recovered (the status is then set).
  bool clearTargetPassword(char* out);
  // The output file over the plug-in's I/O buffer and the path object.
  void makeFileObjects() const;
  void copyQualified(const std::string& qualified);
  // The folders of the effective path, made under the request's account
  // when it names one; a failure keeps its errno in folderError_.
  WUB_Status createFolders(const char* password);
  // The file the data goes into: the temporary name or the target itself.
  const char* outputName() const;
  // What this file's placed target carries: the sending transaction and
  // the file's number.
  std::string placedMark() const;
  // The service this receiver writes for, whose mark its temporary file
  // carries (wub_stray_temporaries.h).
  std::string receivingService() const;
  // The work queue of the connector whose records name this receiver's
  // temporary file.
  std::string receivingWorkQueue() const;
  void removeStrayTemporaries();
  // confine for the target below root; where every folder on its way
  // exists, its folder stays open and what is at its name is kept.
  WUB_Status confineTarget(const std::string& root, const std::string& qualified);
  // The existing target is this transfer's file, placed before a stop.
  bool placedByThisTransfer() const;
  // The existing target was appended this transfer's whole file before a
  // stop, as its set's record or the target's mark says.
  bool appendedWholeBefore() const;
  // An appended file that came whole gets this transfer's mark on its
  // target, as a renamed one gets it on its name.
  void markAppendedTarget(WUB_FolderSyncs* folders);
  // The existing target has the size the sender gave (text and appended
  // files are not compared).
  bool holdsAnnouncedSize() const;
  // Cuts the output back to length bytes, opened inside the confinement
  // root without following a link.
  WUB_Status cutBack(const char* user, const char* password, uint32_t length);
  // Removes name (the target or this transfer's temporary) below the
  // confinement root, as user when given; WUB_FileNotFound when nothing is
  // there.
  WUB_Status removeConfined(const char* name, const char* user, const char* password);

  // The file's record and its qualified name, unpacked when parked.
  WUB_TransferRecord& transfer() { return state().file.transfer; }
  const WUB_TransferRecord& transfer() const { return state().file.transfer; }
  char* qualifiedBuffer() { return state().file.qualifiedFilename; }
  const char* qualifiedBuffer() const { return state().file.qualifiedFilename; }

  // Mutable as the state is: a parked receiver whose output is closed
  // drops them, and the unpacking makes them again.
  mutable std::unique_ptr<WUB_File> file_;
  mutable std::unique_ptr<WUB_Path> path_;
  // The target's folder and what was at its name, from setupPath's walk
  // until openFile opens the output in that folder.
  std::unique_ptr<WUB_Path::Target> lookedAt_;
  WUB_ServerTransaction* owner_;
  WUB_PluginBase* plugin_;
  // What a response carries of this file's state. The whole response and
  // its wire form exist only while one is sent: a transactional set keeps
  // every receiver until it ends, so what each one holds counts many times.
  struct ResponseState {
    int32_t status = 0;
    uint32_t restartPosition = 0;
    uint32_t restartDatagram = 0;
  } response_;
  yixTransaction* requestTransaction_ = nullptr;
  uint32_t alias_ = 0;
  WUB_ExpansionBuffer expansion_;
  uint32_t compressedBytes_ = 0;
  // The file's bytes as its last datagram counts them (0 while unknown).
  uint32_t announcedBytes_ = 0;
  uint32_t openOptions_ = 0;
  uint32_t dataOptions_ = 0;
  WUB_DataDescriptor dataDescriptor_{};
  bool hasEffectivePath_ = false;
  // Why the effective path's folders could not be made (0: they were).
  int folderError_ = 0;
  WUB_Drep senderDrep_ = WUB_LocalDrep;
  struct FileState {
    WUB_TransferRecord transfer{};
    char qualifiedFilename[WUB_QUALIFIED_NAME_SIZE] = {};
  };
  // The folder the output goes to, the confinement root it lies in, and
  // the temporary name.
  struct Names {
    std::string effectivePath;
    std::string confinementRoot;
    std::string temporaryFilename;
  };
  struct State {
    FileState file;
    Names names;
  };
  State& state() const;
  std::vector<uint8_t> packedState() const;
  bool packedFileBytes(uint32_t* fileBytes) const;
  // Whether the packed form unpacks to the state as it is now.
  bool packedStillHolds() const;
  Names& names() const { return state().names; }
  // The bulk of a receiver, and its packed form while parked and after it
  // until the next park: the file state as zero runs, then the names, each
  // with its terminator, then the length of the file state's runs.
  mutable std::unique_ptr<State> state_ = std::make_unique<State>();
  mutable std::vector<uint8_t> packed_;
  // Parked with its file objects dropped.
  mutable bool fileObjectsParked_ = false;
  uint8_t currentDatagramTID_[24] = {};
  uint16_t restartDatagram_ = 0;
  int16_t restartRecord_ = -1;
  uint32_t restartAppendPosition_ = 0;
  uint8_t* messageBuffer_ = nullptr;
  uint8_t* ioBuffer_ = nullptr;
  uint32_t messageBufferLength_ = 0;
  uint32_t ioBufferLength_ = 0;
  const WUB_OS390AllocParms* allocDefaults_ = nullptr;
  uint32_t checkpointCounter_ = 0;

  bool writeUnderTemporaryName_ = true;
  bool renamed_ = false;
  // The rename was done before a stop (see setupRestartRequest, and
  // verifyFile for a sender's restart after the records are gone). Unlike a
  // rename of its own, a later failure of the set does not remove it: the
  // restart cannot tell whether the requester heard of it.
  bool placedBeforeStop_ = false;
  // A recount the shell refused to finish, made with the next datagram.
  bool recountDue_ = false;
  // Found by its mark (verifyFile): its transfer log line was written
  // when it was placed, and is not written a second time.
  bool placedByMark_ = false;
  // Restarted in a set placed before the stop: answered on its own.
  bool answeredAlone_ = false;
  bool transactional_ = false;
  bool keepStoredState_ = false;
  bool answerLeft_ = false;
  bool heldCheckpoint_ = false;
  // The stored record is the one kept under the datagram storage's TID
  // before the request came.
  bool recordWithStorage_ = false;
  // Rebuilt from such a record: the output is opened by the next message.
  bool openWhenMessageComes_ = false;
  // The output's sync, started as its last datagram was written; and
  // whether this run saw every byte of it on the disk.
  std::unique_ptr<WUB_FileSync> bytesSync_;
  bool bytesOnDisk_ = false;
  // The size an appended-to file had before this transfer wrote to it.
  uint32_t appendBase_ = 0;
  // This receiver opened the target to append to it in place.
  bool appendOpened_ = false;
  std::unique_ptr<WUB_Compression> compression_;
  std::unique_ptr<WUB_NLS> nls_;
};
