// Recovery of a file-transfer plug-in across a restart of its connector:
// each object that carries a transfer keeps its state as a record in the
// user data of its framework transaction, which the work queue keeps. On
// start the unfinished transactions are walked and each record rebuilds
// its owner. One recovery per plug-in, driven only from the plug-in's own
// synchronizer thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wub_base.h"
#include "wub_file.h"

class WUB_FileList;
class WUB_FileListElement;
class WUB_PluginBase;
struct XactDescTag;

inline constexpr int32_t WUB_RECOVERY_VERSION = 103;

enum WUB_RecoveryRecordType : int32_t {
  WUB_RCVY_REQUEST = 1,
  WUB_RCVY_REQUEST_ROUTED = 2,
  WUB_RCVY_TRANSFER = 3,
  WUB_RCVY_MESSAGE_TO_FILE = 4,
  WUB_RCVY_DATAGRAM_STORAGE = 5,
  WUB_RCVY_TRANSACTION = 6,
  WUB_RCVY_FILE_LIST = 7,
  WUB_RCVY_FILE_LIST_PIECES = 8,
};

// The head of every record; numbers in the host's byte order.
struct WUB_RecoveryHeader {
  int32_t version;
  int32_t recordType;
  int32_t recordLength;
};
static_assert(sizeof(WUB_RecoveryHeader) == 12);

// Transaction directions and statuses of the restart list.
inline constexpr uint32_t WUB_RESTART_INBOUND = 1;
inline constexpr uint32_t WUB_RESTART_OUTBOUND = 2;

// The file-list record: a 16-byte head, then one fixed entry per file.
inline constexpr size_t WUB_FILELIST_HEAD_SIZE = 16;
inline constexpr size_t WUB_FILELIST_ENTRY_SIZE = 1084;
inline constexpr size_t WUB_FILELIST_NAME_WIDTH = 256;
inline constexpr size_t WUB_FILELIST_TARGET_PATH_WIDTH = 257;
inline constexpr size_t WUB_FILELIST_VOLSER_WIDTH = 7;

// One file of a file-list record as it is decoded; texts hold no NUL.
struct WUB_FileListEntry {
  uint8_t tid[24] = {};
  WUB_Status transferStatus = WUB_InitTransfer;
  uint32_t flags = 0;
  uint32_t options = 0;
  uint32_t expiry = 0;
  // Stored in the entry's word at offset 36, which older records hold zero.
  uint32_t identity = 0;
  std::string sourceFilename;
  std::string sourcePath;
  std::string volumeSerial;
  std::string targetFilename;
  std::string targetPath;
  WUBFILESTATS fileStats{};
  uint32_t handle = 0;
};

// The head of a stored record: WUB_UnsupportedMessageVersion for another
// version, WUB_InvalidMsgFormat unless its length is the record's size.
WUB_Status WUB_CheckRecoveryRecord(const uint8_t* record, size_t size, WUB_RecoveryHeader* header);

// Room a record's vector keeps beyond its bytes for the head the work
// queue puts in front of them when it stores the record, so that it can
// take the bytes in place instead of copying them.
inline constexpr size_t WUB_STORED_HEAD_ROOM = 16;

// The record of entries; WUB_BufferViolation when a text does not fit its
// field (never cut), WUB_FileCountError past 32,767 entries.
WUB_Status WUB_EncodeFileListRecord(const std::vector<WUB_FileListEntry>& entries,
                                    std::vector<uint8_t>* record);
// Decodes a whole record; WUB_InvalidMsgFormat unless the head, its length,
// its count and every text's terminator agree with the record's size.
WUB_Status WUB_DecodeFileListRecord(const uint8_t* record, size_t size,
                                    std::vector<WUB_FileListEntry>* entries);
// One entry per element of the list, in list order.
WUB_Status WUB_CollectFileListEntries(const WUB_FileList& list,
                                      std::vector<WUB_FileListEntry>* entries);
// The entry of one element.
WUB_FileListEntry WUB_FileListEntryOf(const WUB_FileListElement& element);
// Whether the element's names and paths fit the fields of its entry.
bool WUB_FitsFileListEntry(const WUB_FileListElement& element);

// After a list's record is written whole, a file whose fields change is
// kept in an entry record of its own (a file-list record of that one
// entry) under the entry key of its number; the recovery lays each entry
// record over the list's. Keys from this one on are entry keys; a list
// under a key of 4,096 or more is always written whole.
inline constexpr uint32_t WUB_FILELIST_ENTRY_KEYS = 0x10000000;
inline constexpr uint32_t WUB_FILELIST_ENTRY_LISTS = 0x1000;
inline constexpr uint32_t WUB_FileListEntryKey(uint32_t key, uint16_t number) {
  return WUB_FILELIST_ENTRY_KEYS + key * 0x10000u + number;
}

// A list of more files than a piece holds is stored in pieces: file-list
// records of up to WUB_FILELIST_PIECE_ENTRIES entries each under piece
// keys, and under the list's own key the head that names them, so that no
// record (and no copy of one on its way to the work queue) holds the whole
// list. Pieces go in one of two sets; a new list is written into the set
// the stored head does not name, and its head last, so that a kill in
// between leaves the old list whole. A list that fits one piece, or whose
// key has no entry keys, stays one record.
inline constexpr size_t WUB_FILELIST_PIECE_ENTRIES = 1024;
inline constexpr size_t WUB_FILELIST_PIECES_HEAD_SIZE = 28;
inline constexpr uint32_t WUB_FILELIST_PIECE_KEYS = 0x20000000;
inline constexpr uint32_t WUB_FILELIST_PIECES_PER_SET = 0x40;
inline constexpr uint32_t WUB_FileListPieceKey(uint32_t key, uint32_t set, uint32_t piece) {
  return WUB_FILELIST_PIECE_KEYS + key * 0x100u + set * WUB_FILELIST_PIECES_PER_SET + piece;
}
static_assert(WUB_FileListPieceKey(0, 0, 0) >
                  WUB_FileListEntryKey(WUB_FILELIST_ENTRY_LISTS - 1, 0xFFFF),
              "piece keys lie above every entry key");
static_assert((INT16_MAX + WUB_FILELIST_PIECE_ENTRIES - 1) / WUB_FILELIST_PIECE_ENTRIES <=
              WUB_FILELIST_PIECES_PER_SET);

// The head of a list stored in pieces.
struct WUB_FileListPieces {
  int32_t fileCount = 0;
  int32_t pieceEntries = 0;  // entries of every piece but the last
  int32_t pieceCount = 0;
  int32_t set = 0;  // 0 or 1
  // Entries of piece number piece.
  size_t entriesOf(int32_t piece) const;
};
WUB_Status WUB_EncodeFileListPiecesRecord(const WUB_FileListPieces& pieces,
                                          std::vector<uint8_t>* record);
// WUB_InvalidMsgFormat unless the head's length, counts and set agree.
WUB_Status WUB_DecodeFileListPiecesRecord(const uint8_t* record, size_t size,
                                          WUB_FileListPieces* pieces);

class WUB_Recovery : public WUB_Base {
 public:
  // Rebuilds the owner of one record; record points at length bytes, the
  // whole record, which the caller has checked against its header.
  using RestartHandler = WUB_Status (*)(WUB_PluginBase* plugin, const uint8_t* record,
                                        uint32_t length);
  struct RestartHandlers {
    RestartHandler request = nullptr;      // types 1 and 2: a sender
    RestartHandler transaction = nullptr;  // type 6: a server transaction
    RestartHandler transfer = nullptr;     // type 3: a receiver
    // After the last record of a restart: what the records rebuilt together
    // (a set and its files) is complete.
    void (*restored)(WUB_PluginBase* plugin) = nullptr;
  };

  // Creates the plug-in's recovery and hands it to the plug-in.
  static WUB_Status initOnce(WUB_PluginBase* plugin);
  // What new recoveries rebuild owners with; set once at library start.
  static void setDefaultHandlers(const RestartHandlers& handlers);

  explicit WUB_Recovery(WUB_PluginBase* plugin);
  ~WUB_Recovery() override;

  void setHandlers(const RestartHandlers& handlers) { handlers_ = handlers; }
  const RestartHandlers& handlers() const { return handlers_; }
  WUB_Status storeRestartList(int32_t count, XactDescTag* list);
  WUB_Status processRestarts(bool purge);
  WUB_Status processRestartTIDList(bool purge, bool transactional);
  WUB_Status processRestart(XactDescTag* entry, bool transactional);
  WUB_Status processRequestRestart(const uint8_t* record, uint32_t length);
  // Told by a restart handler whose record passed the head's checks but
  // does not decode: the restart ends the record's transaction, as it does
  // an untrusted record's, instead of failing on it at every restart.
  void recordDamaged() { damaged_ = restarting_; }
  WUB_Status processTransactionRestart(const uint8_t* record, uint32_t length);
  WUB_Status processTransferRestart(const uint8_t* record, uint32_t length);

  // WUB_TIDNotFound when no entry has the TID; outputs may be null.
  WUB_Status locateRestartTID(const uint8_t* tid, uint32_t* direction, uint32_t* status) const;
  // Clears the TID's entries: a restored owner takes the transaction up, so
  // the pass's end leaves it to that owner (a datagram storage its
  // receiver names).
  WUB_Status deleteRestartTID(const uint8_t* tid);

  // Stores record (its type and length filled by the caller) under the
  // TID and key when the connector keeps recovery records.
  WUB_Status checkpointRecoveryRecord(const uint8_t* tid, uint32_t key, WUB_RecoveryHeader* record);
  // As checkpointRecoveryRecord, for the inbound transaction whose commit
  // comes next: the record is kept in memory and stored by that commit, in
  // the unit that takes the transaction's message.
  WUB_Status checkpointWithCommit(const uint8_t* tid, uint32_t key, WUB_RecoveryHeader* record);
  // Stores record under tid, key 0, in the unit that ends the transaction
  // of completeTid where the framework can (*completed says so): a stop
  // finds the record under one of the two. Outside a unit of several only.
  WUB_Status checkpointCompleting(const uint8_t* tid, WUB_RecoveryHeader* record,
                                  const uint8_t* completeTid, bool* completed);
  // The checkpoints made from beginTogether to storeTogether are kept and
  // then stored in one unit of work, all or none, instead of one by one; a
  // record checkpointed twice meanwhile is stored as it was last. Many
  // records (a whole list's entries) go in units of kRecordsPerUnit, so
  // that no unit holds a large list in memory until its commit.
  void beginTogether();
  WUB_Status storeTogether();
  // As storeTogether, the last unit kept for the commit of commitTid and
  // stored with it where that commit takes a response or a request (a stop
  // leaves both or neither); a commit that then fails calls
  // filelistsNotStored. flushLater as storeTogetherFlushLater's, for where
  // the unit is stored just before that commit.
  WUB_Status storeTogetherWithCommit(const uint8_t* commitTid, bool flushLater = false);
  // As storeTogether, the last unit not waiting for the disk: for records
  // whose every dependant comes after a later durable commit on the work
  // queue, which carries them there. A kill leaves them stored all the
  // same.
  WUB_Status storeTogetherFlushLater();
  // As storeTogetherFlushLater, the transaction of completeTid (done, its
  // messages gone) leaving the work queue in the last unit where the
  // framework can; *completed says whether it did (never when nothing was
  // kept), else the caller completes it.
  WUB_Status storeTogetherFlushLaterCompleting(const uint8_t* completeTid, bool* completed);
  // The lists of the TID have changes no stored record holds: their next
  // checkpoints write them whole.
  void filelistsNotStored(const uint8_t* tid);
  // Ends the keeping without storing what was kept since the last unit.
  void dropTogether();
  // Whether checkpoints are being kept for storeTogether now.
  bool keepingTogether() const { return together_; }
  // The first checkpoint of a list writes its record whole; later ones
  // write the entry records of the files that changed since (the list
  // tells which). A null list stores an empty list.
  WUB_Status checkpointFilelist(const uint8_t* tid, uint32_t key, WUB_FileList* list);
  // The list's record with its entry records laid over it.
  WUB_Status recoverFileList(const uint8_t* tid, uint32_t key, std::unique_ptr<WUB_FileList>* list);
  // The request of the TID ended: what its lists' checkpoints need is let go.
  void forgetFilelists(const uint8_t* tid);
  // Lists whose checkpoints are kept now (for diagnostics and tests).
  size_t filelistCheckpointCount() const { return filelists_.size(); }
  WUB_Status checkpointDatagramStorage(const uint8_t* tid);
  // A record kept under a datagram storage's TID (its file's request had
  // not come) goes to tid in one unit of work with the storage's own
  // record taking its place at key 0: a restart finds one or the other,
  // never both.
  WUB_Status checkpointLeavingDatagramStorage(const uint8_t* tid, const uint8_t* storageTid,
                                              WUB_RecoveryHeader* record);
  // Whether the connector's recovery is on, so that records are stored.
  bool recordsKept() const;
  // A transaction of the restart list that an owner rebuilt in this pass
  // takes up besides its own (a routed request's route): the pass does not
  // end it as one of no owner.
  void keepTransaction(const uint8_t* tid);

  int32_t restartCount() const { return restartCount_; }
  XactDescTag* restartList() const { return restartList_; }

 private:
  // Refuses a record shorter than its header; else stamps its version.
  WUB_Status readyToStore(WUB_RecoveryHeader* record, const char* function);
  WUB_Status dispatchRecord(const XactDescTag& entry, const uint8_t* record, uint32_t length,
                            bool transactional);
  // Elements that get a new TID go into renewed.
  WUB_Status attachRestartTIDs(WUB_FileList& list, const std::vector<WUB_FileListEntry>& entries,
                               std::vector<WUB_FileListElement*>* renewed);

  // The list a TID's key was last written whole for, with its count then.
  struct FilelistCheckpoint {
    uint8_t tid[24];
    uint32_t key;
    const WUB_FileList* list;
    uint16_t count;
    bool wholeDue;  // an entry record failed: the next checkpoint is whole
  };
  FilelistCheckpoint* filelistCheckpoint(const uint8_t* tid, uint32_t key);
  void rememberFilelist(const uint8_t* tid, uint32_t key, const WUB_FileList& list);
  WUB_Status checkpointWholeFilelist(const uint8_t* tid, uint32_t key, WUB_FileList* list,
                                     bool entriesMayExist);
  WUB_Status checkpointChangedFiles(const uint8_t* tid, uint32_t key, WUB_FileList& list,
                                    FilelistCheckpoint& kept);
  WUB_Status checkpointFileEntry(const uint8_t* tid, uint32_t key,
                                 const WUB_FileListElement& element);
  // recoverFileList's work, its failure not yet noted.
  WUB_Status rebuildFileList(const uint8_t* tid, uint32_t key, std::unique_ptr<WUB_FileList>* out);
  WUB_Status overlayFileEntries(const uint8_t* tid, uint32_t key,
                                std::vector<WUB_FileListEntry>* entries);
  // The list's record, or its pieces and their head (see above).
  WUB_Status storeWholeFilelist(const uint8_t* tid, uint32_t key, const WUB_FileList* list);
  WUB_Status storeFilelistPieces(const uint8_t* tid, uint32_t key, const WUB_FileList& list);
  // The set the head stored under the key names, -1 when none is stored.
  int32_t storedPieceSet(const uint8_t* tid, uint32_t key);
  // The entries of the list's record or of all its pieces, in list order.
  WUB_Status readWholeFilelist(const uint8_t* tid, uint32_t key,
                               std::vector<WUB_FileListEntry>* entries);
  WUB_Status readFilelistPieces(const uint8_t* tid, uint32_t key, const WUB_FileListPieces& pieces,
                                std::vector<WUB_FileListEntry>* entries);
  std::vector<FilelistCheckpoint> filelists_;
  // Stores one record now, or keeps it for storeTogether.
  WUB_Status store(const uint8_t* tid, uint32_t key, const void* data, uint32_t length);
  WUB_Status store(const uint8_t* tid, uint32_t key, std::vector<uint8_t>&& record);
  // The kept record of the TID and key, added (after storing a full unit)
  // when there is none yet.
  WUB_Status keptRecord(const uint8_t* tid, uint32_t key, std::vector<uint8_t>** data);
  // Stores the records kept so far in one unit of work, or keeps them for
  // the commit of commitTid when it is not null.
  WUB_Status storeKept(const uint8_t* commitTid, bool flushLater = false,
                       const uint8_t* completeTid = nullptr, bool* completed = nullptr);
  static constexpr size_t kRecordsPerUnit = 64;
  struct KeptRecord {
    uint8_t tid[24];
    uint32_t key;
    std::vector<uint8_t> data;
  };
  bool together_ = false;
  std::vector<KeptRecord> kept_;

  // Ends each datagram storage met in the pass that no restored receiver
  // took up (deleteRestartTID): a stop between a receiver's completion of
  // its request and of its storage, or between the storage's making and
  // the transfer record that names it, leaves one that nothing else ends.
  void endUnclaimedStorage();
  // Ends each outbound transaction the pass found in Init with no record
  // of its own that no restored request took up as a file's (a kill
  // between the making of a datagram's, a notification's or a request's
  // transaction and its send leaves one that nothing else ends, and each
  // kill would add to them); the same for one found in Commit whose
  // messages have all gone (a kill between a datagram's or a
  // notification's commit and its complete).
  void endUnownedTransactions();
  using Tid = std::array<uint8_t, 24>;
  // Ends those still listed that are not among kept, told as the what of
  // no owner.
  void endListed(const std::vector<Tid>& tids, const std::vector<Tid>& kept, const char* what,
                 const char* owner);

  WUB_PluginBase* plugin_;
  std::vector<Tid> storageMet_;
  std::vector<Tid> bareOutbound_;
  std::vector<Tid> bareCommitted_;
  // The files' transactions restored requests took up (attachRestartTIDs).
  std::vector<Tid> filesAttached_;
  // A record that could not be read may be the one naming a storage met.
  bool recordUnread_ = false;
  // A restored request's file list could not be read or walked whole:
  // which files' transactions are owned is not known.
  bool filesUnknown_ = false;
  // A handler is rebuilding an owner; it found the record damaged.
  bool restarting_ = false;
  bool damaged_ = false;
  int32_t restartCount_ = 0;
  XactDescTag* restartList_ = nullptr;
  RestartHandlers handlers_;
};
