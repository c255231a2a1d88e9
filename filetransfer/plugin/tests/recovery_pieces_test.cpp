// A long file list's whole record in pieces on a real shell: what is
// stored, what a restart reads back, what a kill between the pieces
// leaves, and a list stored as one record by a connector of before.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "stored_records.h"
#include "wub_file_list.h"
#include "wub_recovery.h"
#include "wub_test_support.h"

namespace wub_test {
namespace {

constexpr uint32_t kKey = 1;
constexpr size_t kPiece = WUB_FILELIST_PIECE_ENTRIES;

size_t recordSize(size_t entries) {
  return WUB_FILELIST_HEAD_SIZE + entries * WUB_FILELIST_ENTRY_SIZE;
}

// A folder of count empty files, f0.dat, f1.dat, ...
class FileFolder {
 public:
  FileFolder(const std::string& name, size_t count) : dir_(("wub_pieces_" + name).c_str()) {
    for (size_t i = 0; i < count; ++i) std::ofstream(dir_.path() / nameOf(i));
  }
  static std::string nameOf(size_t i) { return "f" + std::to_string(i) + ".dat"; }
  std::string path() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

// The first count files of folder, each under the TID owner.
std::unique_ptr<WUB_FileList> makeList(ProbePlugin& plugin, const FileFolder& folder, size_t count,
                                       const uint8_t* owner) {
  auto list = std::make_unique<WUB_FileList>(plugin.parameters());
  for (size_t i = 0; i < count; ++i) {
    const std::string name = FileFolder::nameOf(i);
    WUB_FileListElement* added = nullptr;
    EXPECT_EQ(list->addSendFile(name.c_str(), folder.path().c_str(), "", name.c_str(), "into",
                                static_cast<uint32_t>(i + 1), nullptr, 0, 0, 0, WUB_InitTransfer,
                                false, 0, true, &added),
              WUB_Success);
    if (added != nullptr) added->setTID(owner);
  }
  return list;
}

std::vector<std::string> namesOf(const WUB_FileList& list) {
  std::vector<std::string> names;
  for (const auto& element : list.elements())
    names.push_back(std::string(element->sourcePath()) + "/" + element->sourceFilename());
  return names;
}

// The list under the key as a restart reads it: a recovery of its own
// that knows the owner's transaction.
WUB_Status recoverAfterRestart(ProbePlugin& plugin, const uint8_t* owner,
                               std::unique_ptr<WUB_FileList>* list) {
  WUB_Recovery recovery(&plugin);
  XactDescTag restart[1] = {};
  std::memcpy(restart[0].TID, owner, WUB_TID_LENGTH);
  restart[0].Direction = WUB_RESTART_OUTBOUND;
  recovery.storeRestartList(1, restart);
  return recovery.recoverFileList(owner, kKey, list);
}

std::string headOf(const WUB_FileListPieces& pieces) {
  std::vector<uint8_t> record;
  EXPECT_EQ(WUB_EncodeFileListPiecesRecord(pieces, &record), WUB_Success);
  return std::string(record.begin(), record.end());
}

WUB_FileListPieces piecesOf(size_t count, int32_t set) {
  WUB_FileListPieces pieces;
  pieces.fileCount = static_cast<int32_t>(count);
  pieces.pieceEntries = static_cast<int32_t>(kPiece);
  pieces.pieceCount = static_cast<int32_t>((count + kPiece - 1) / kPiece);
  pieces.set = set;
  return pieces;
}

// Stores the pieces of list into set as a checkpoint would, without the
// head: what a kill between the pieces and the head leaves.
void storePiecesOnly(ProbePlugin& plugin, const uint8_t* owner, const WUB_FileList& list,
                     int32_t set, int32_t upTo) {
  std::vector<WUB_FileListEntry> all;
  ASSERT_EQ(WUB_CollectFileListEntries(list, &all), WUB_Success);
  const WUB_FileListPieces pieces = piecesOf(all.size(), set);
  for (int32_t piece = 0; piece < upTo; ++piece) {
    const auto first = all.begin() + static_cast<ptrdiff_t>(piece * kPiece);
    const std::vector<WUB_FileListEntry> entries(
        first, first + static_cast<ptrdiff_t>(pieces.entriesOf(piece)));
    std::vector<uint8_t> record;
    ASSERT_EQ(WUB_EncodeFileListRecord(entries, &record), WUB_Success);
    ASSERT_EQ(plugin.setTransactionData(owner,
                                        WUB_FileListPieceKey(kKey, static_cast<uint32_t>(set),
                                                             static_cast<uint32_t>(piece)),
                                        record.data(), static_cast<uint32_t>(record.size())),
              WUB_Success);
  }
}

using PiecesTest = PluginDispatcherTest;

// Up to a piece's count the list stays one record; past it the key holds
// the head and each piece its share, the last one the rest. A restart
// reads the pieces back in order and lays the entry records over them.
TEST_F(PiecesTest, ALongListRoundTripsThroughItsPiecesAcrossARestart) {
  startDispatcher("Asynchronous");
  const size_t counts[] = {kPiece, kPiece + 1, INT16_MAX};
  const FileFolder folder("round", INT16_MAX);
  for (const size_t count : counts) {
    SCOPED_TRACE(count);
    uint8_t owner[WUB_TID_LENGTH] = {};
    std::unique_ptr<WUB_FileList> list;
    probe("store" + std::to_string(count), [&](ProbePlugin& plugin, const uint8_t*) {
      ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
      list = makeList(plugin, folder, count, owner);
      ASSERT_EQ(list->fileCount(), count);
      ASSERT_EQ(
          list->postTransferStatus(list->elements().front().get(), WUB_Success, nullptr, nullptr),
          WUB_Success);
      ASSERT_EQ(
          list->postTransferStatus(list->elements().back().get(), WUB_Success, nullptr, nullptr),
          WUB_Success);
      WUB_Recovery recovery(&plugin);
      ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, list.get()), WUB_Success);
      const std::string head = storedBytes(plugin, owner, kKey);
      if (count <= kPiece) {
        EXPECT_EQ(head.size(), recordSize(count));
        EXPECT_EQ(plugin.queryTransactionData(owner, WUB_FileListPieceKey(kKey, 0, 0)),
                  WUB_UserDataNotFound);
      } else {
        const WUB_FileListPieces pieces = piecesOf(count, 0);
        EXPECT_EQ(head, headOf(pieces));
        for (int32_t piece = 0; piece < pieces.pieceCount; ++piece)
          EXPECT_EQ(storedBytes(plugin, owner, WUB_FileListPieceKey(kKey, 0, piece)).size(),
                    recordSize(piece + 1 < pieces.pieceCount
                                   ? kPiece
                                   : count - static_cast<size_t>(piece) * kPiece))
              << piece;
        EXPECT_EQ(
            plugin.queryTransactionData(
                owner, WUB_FileListPieceKey(kKey, 0, static_cast<uint32_t>(pieces.pieceCount))),
            WUB_UserDataNotFound);
        EXPECT_EQ(plugin.queryTransactionData(owner, WUB_FileListPieceKey(kKey, 1, 0)),
                  WUB_UserDataNotFound);
      }
      // A later change goes to its file's entry record alone.
      WUB_FileListElement* changed = (--(--list->elements().end()))->get();
      ASSERT_EQ(list->postTransferStatus(changed, WUB_FileNotFound, nullptr, nullptr), WUB_Success);
      ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, list.get()), WUB_Success);
      EXPECT_EQ(storedBytes(plugin, owner, kKey), head);
      EXPECT_EQ(
          storedBytes(plugin, owner, WUB_FileListEntryKey(kKey, static_cast<uint16_t>(count - 2)))
              .size(),
          recordSize(1));
      recovery.forgetFilelists(owner);
    });
    probe("recover" + std::to_string(count), [&](ProbePlugin& plugin, const uint8_t*) {
      std::unique_ptr<WUB_FileList> back;
      ASSERT_EQ(recoverAfterRestart(plugin, owner, &back), WUB_Success);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(namesOf(*back), namesOf(*list));
      std::vector<WUB_Status> expected(count, WUB_InitTransfer);
      expected.front() = expected.back() = WUB_Success;
      expected[count - 2] = WUB_FileNotFound;
      EXPECT_EQ(statusesOf(*back), expected);
      EXPECT_EQ(std::memcmp(back->elements().back()->tid(), owner, WUB_TID_LENGTH), 0);
    });
  }
}

// A kill after some pieces of a new list and before its head leaves the
// old list, read whole; once the head is stored the new list is read, and
// the next one goes to the other set again.
TEST_F(PiecesTest, AKillBetweenPiecesLeavesTheListBefore) {
  startDispatcher("Asynchronous");
  probe("kill", [&](ProbePlugin& plugin, const uint8_t*) {
    uint8_t owner[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
    const FileFolder a("a", kPiece + 476), b("b", 2 * kPiece + 5), c("c", kPiece + 1);
    const std::unique_ptr<WUB_FileList> before = makeList(plugin, a, kPiece + 476, owner);
    const std::unique_ptr<WUB_FileList> next = makeList(plugin, b, 2 * kPiece + 5, owner);
    {
      WUB_Recovery recovery(&plugin);
      ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, before.get()), WUB_Success);
    }
    for (int32_t written = 1; written <= 3; ++written) {
      SCOPED_TRACE(written);
      storePiecesOnly(plugin, owner, *next, 1, written);
      std::unique_ptr<WUB_FileList> back;
      ASSERT_EQ(recoverAfterRestart(plugin, owner, &back), WUB_Success);
      EXPECT_EQ(namesOf(*back), namesOf(*before));
    }
    // The restarted connector writes the new list whole, into the set the
    // stored head does not name.
    WUB_Recovery recovery(&plugin);
    ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, next.get()), WUB_Success);
    EXPECT_EQ(storedBytes(plugin, owner, kKey), headOf(piecesOf(next->fileCount(), 1)));
    std::unique_ptr<WUB_FileList> back;
    ASSERT_EQ(recoverAfterRestart(plugin, owner, &back), WUB_Success);
    EXPECT_EQ(namesOf(*back), namesOf(*next));
    // Another list under the key, one file of it done: set 0 again, and
    // the entry records of the list before do not lie over it.
    const std::unique_ptr<WUB_FileList> third = makeList(plugin, c, kPiece + 1, owner);
    ASSERT_EQ(
        third->postTransferStatus(third->elements().front().get(), WUB_Success, nullptr, nullptr),
        WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, third.get()), WUB_Success);
    EXPECT_EQ(storedBytes(plugin, owner, kKey), headOf(piecesOf(kPiece + 1, 0)));
    ASSERT_EQ(recoverAfterRestart(plugin, owner, &back), WUB_Success);
    EXPECT_EQ(namesOf(*back), namesOf(*third));
    EXPECT_EQ(back->elements().front()->transferStatus(), WUB_Success);
    EXPECT_EQ(back->postedCount(), 1u);
    recovery.forgetFilelists(owner);
  });
}

// A head whose pieces are not all there, or hold another count, is
// refused: a partial list is never read as whole.
TEST_F(PiecesTest, AHeadThatDisagreesWithItsPiecesIsRefused) {
  startDispatcher("Asynchronous");
  probe("damaged", [&](ProbePlugin& plugin, const uint8_t*) {
    uint8_t owner[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
    const size_t count = kPiece + 476;
    const FileFolder folder("damaged", count);
    const std::unique_ptr<WUB_FileList> list = makeList(plugin, folder, count, owner);
    WUB_Recovery recovery(&plugin);
    ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, list.get()), WUB_Success);
    const WUB_FileListPieces heads[] = {
        piecesOf(count, 1),           // the other set holds nothing
        piecesOf(count - 100, 0),     // the last piece holds more
        piecesOf(2 * kPiece + 1, 0),  // a third piece is missing
    };
    for (const WUB_FileListPieces& head : heads) {
      SCOPED_TRACE(head.fileCount);
      const std::string bytes = headOf(head);
      ASSERT_EQ(
          plugin.setTransactionData(owner, kKey, bytes.data(), static_cast<uint32_t>(bytes.size())),
          WUB_Success);
      std::unique_ptr<WUB_FileList> back;
      EXPECT_EQ(recoverAfterRestart(plugin, owner, &back), WUB_InvalidMsgFormat);
      EXPECT_EQ(back, nullptr);
    }
  });
}

// A connector of before stored the whole list as one record: a restart
// reads it and lays the entry records over it, and the next whole
// checkpoint stores pieces.
TEST_F(PiecesTest, AListStoredAsOneRecordIsStillRead) {
  startDispatcher("Asynchronous");
  probe("old", [&](ProbePlugin& plugin, const uint8_t*) {
    uint8_t owner[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
    const size_t count = 3 * kPiece;
    const FileFolder folder("old", count + 1);
    const std::unique_ptr<WUB_FileList> list = makeList(plugin, folder, count, owner);
    std::vector<WUB_FileListEntry> entries;
    ASSERT_EQ(WUB_CollectFileListEntries(*list, &entries), WUB_Success);
    std::vector<uint8_t> whole;
    ASSERT_EQ(WUB_EncodeFileListRecord(entries, &whole), WUB_Success);
    ASSERT_EQ(
        plugin.setTransactionData(owner, kKey, whole.data(), static_cast<uint32_t>(whole.size())),
        WUB_Success);
    std::unique_ptr<WUB_FileList> back;
    WUB_Recovery recovery(&plugin);
    XactDescTag restart[1] = {};
    std::memcpy(restart[0].TID, owner, WUB_TID_LENGTH);
    restart[0].Direction = WUB_RESTART_OUTBOUND;
    recovery.storeRestartList(1, restart);
    ASSERT_EQ(recovery.recoverFileList(owner, kKey, &back), WUB_Success);
    EXPECT_EQ(namesOf(*back), namesOf(*list));
    // Its files' changes go to entry records as before.
    ASSERT_EQ(
        back->postTransferStatus(back->elements().front().get(), WUB_Success, nullptr, nullptr),
        WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, back.get()), WUB_Success);
    EXPECT_EQ(storedBytes(plugin, owner, kKey).size(), whole.size());
    std::unique_ptr<WUB_FileList> again;
    ASSERT_EQ(recoverAfterRestart(plugin, owner, &again), WUB_Success);
    EXPECT_EQ(again->elements().front()->transferStatus(), WUB_Success);
    // Another list under the key is stored in pieces.
    const std::unique_ptr<WUB_FileList> other = makeList(plugin, folder, count + 1, owner);
    ASSERT_EQ(recovery.checkpointFilelist(owner, kKey, other.get()), WUB_Success);
    EXPECT_EQ(storedBytes(plugin, owner, kKey), headOf(piecesOf(count + 1, 0)));
    ASSERT_EQ(recoverAfterRestart(plugin, owner, &again), WUB_Success);
    EXPECT_EQ(namesOf(*again), namesOf(*other));
    recovery.forgetFilelists(owner);
  });
}

TEST(FileListPiecesRecord, EveryFieldIsCheckedAgainstTheOthers) {
  struct Case {
    const char* name;
    int32_t fileCount, pieceEntries, pieceCount, set;
    WUB_Status expected;
  };
  const Case cases[] = {
      {"one piece", 1, 1024, 1, 0, WUB_Success},
      {"the largest list", INT16_MAX, 1024, 32, 1, WUB_Success},
      {"an empty list", 0, 1024, 0, 0, WUB_InvalidMsgFormat},
      {"more files than a list holds", INT16_MAX + 1, 1024, 33, 0, WUB_InvalidMsgFormat},
      {"a piece too few", 2049, 1024, 2, 0, WUB_InvalidMsgFormat},
      {"a piece too many", 2048, 1024, 3, 0, WUB_InvalidMsgFormat},
      {"empty pieces", 5, 0, 1, 0, WUB_InvalidMsgFormat},
      {"more pieces than a set has keys", 65, 1, 65, 0, WUB_InvalidMsgFormat},
      {"a third set", 2000, 1024, 2, 2, WUB_InvalidMsgFormat},
      {"a negative set", 2000, 1024, 2, -1, WUB_InvalidMsgFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WUB_FileListPieces pieces{c.fileCount, c.pieceEntries, c.pieceCount, c.set};
    std::vector<uint8_t> record;
    EXPECT_EQ(WUB_EncodeFileListPiecesRecord(pieces, &record), c.expected);
    EXPECT_EQ(record.size(), c.expected == WUB_Success ? WUB_FILELIST_PIECES_HEAD_SIZE : 0u);
  }
  std::vector<uint8_t> good;
  ASSERT_EQ(WUB_EncodeFileListPiecesRecord({2000, 1024, 2, 1}, &good), WUB_Success);
  WUB_FileListPieces read;
  ASSERT_EQ(WUB_DecodeFileListPiecesRecord(good.data(), good.size(), &read), WUB_Success);
  EXPECT_EQ(read.fileCount, 2000);
  EXPECT_EQ(read.set, 1);
  EXPECT_EQ(read.entriesOf(1), 976u);
  // The head's own words: its version, type and length.
  for (const size_t at : {size_t{0}, size_t{4}, size_t{8}}) {
    std::vector<uint8_t> bad = good;
    bad[at] ^= 1;
    EXPECT_EQ(WUB_DecodeFileListPiecesRecord(bad.data(), bad.size(), &read), WUB_InvalidMsgFormat)
        << at;
  }
  EXPECT_EQ(WUB_DecodeFileListPiecesRecord(good.data(), good.size() - 1, &read),
            WUB_InvalidMsgFormat);
  EXPECT_EQ(WUB_DecodeFileListPiecesRecord(nullptr, 0, &read), WUB_InvalidMsgFormat);
}

}  // namespace
}  // namespace wub_test
