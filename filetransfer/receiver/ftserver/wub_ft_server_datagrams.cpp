// The receiver's data datagrams: their order, the kept early ones, the
// records' expansion and translation, the writes and the checkpoints.
#include <algorithm>
#include <cstring>
#include <vector>

#include "wub_compression.h"
#include "wub_datagram_checks.h"
#include "wub_ft_server.h"
#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_nls.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "wub_trace.h"
#include "yixfw320/yix_messages.h"

RAS1_DEFINE_UNIT("wub");

uint32_t WUB_VelaFTServer::maxDataMessageSize() const {
  const WUB_LDAPParameters* parms = parameters();
  return parms != nullptr && parms->maxDataMessageSize() != 0 ? parms->maxDataMessageSize()
                                                              : messageBufferLength_;
}

WUB_NLS* WUB_VelaFTServer::nls() {
  if (globalParms_ != nullptr && globalParms_->nls != nullptr) return globalParms_->nls;
  if (!nls_) nls_ = std::make_unique<WUB_NLS>();
  return nls_.get();
}

WUB_Compression* WUB_VelaFTServer::compression() {
  if (globalParms_ != nullptr && globalParms_->compressor != nullptr) {
    return globalParms_->compressor;
  }
  if (!compression_) compression_ = std::make_unique<WUB_Compression>(maxDataMessageSize());
  return compression_.get();
}

WUB_Status WUB_VelaFTServer::processDatagram(const WUB_Hdr* hdr, yixVelaMessage* message,
                                             const uint8_t datagramTID[24]) {
  RAS1_DEFINE_FUNCTION(trace);
  if (openWhenMessageComes_) openRestoredOutput();
  uint8_t* data = message != nullptr ? static_cast<uint8_t*>(message->getData()) : nullptr;
  const size_t size = message != nullptr ? message->getSize() : 0;
  transfer().codepage = static_cast<uint32_t>(nls()->defaultCodePage());
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Codepage set to %d", static_cast<int>(transfer().codepage));
  }
  WUB_Status result = WUB_Success;
  // The descriptor is read from a copy: the message may be kept and read again.
  uint8_t descriptor[WUB_DATA_DESCRIPTOR_SIZE];
  WUB_Status status = WUB_InvalidMsgFormat;
  if (data != nullptr && size >= WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE) {
    std::memcpy(descriptor, data + WUB_DATA_DESCRIPTOR_OFFSET, sizeof descriptor);
    status = translateInputDataMsg(hdr, descriptor, sizeof descriptor, &dataDescriptor_);
  }
  const uint32_t n = dataDescriptor_.sequence;
  const uint32_t announced = dataDescriptor_.totalDatagrams;
  if (status == WUB_Success)
    status = WUB_CheckDatagramNumber(dataDescriptor_, transfer().totalDatagrams);
  if (status != WUB_Success) {
    // A datagram that cannot be placed is not counted; its failure is the file's.
    setServerStatus(setError(status, __FILE__, "processDatagram", __LINE__, 0, 0,
                             transfer().fileDescriptor.targetFilename, "invalid datagram"));
    plugin_->processTID(datagramTID, WUB_COMPLETE_RECEIVED);
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  WUB_FileDescriptor& fd = transfer().fileDescriptor;
  // A count first heard after a restart: a datagram kept just before the
  // stop may have missed the checkpoint that counted it, and while the
  // count was unknown its copy coming again could not be counted anew.
  const bool countFirstHeard = restarted() && announced != 0 &&
                               announced != WUB_CANCELLED_DATAGRAMS &&
                               transfer().totalDatagrams == 0;
  if (announced != 0) transfer().totalDatagrams = announced;
  noteAnnouncedBytes(dataDescriptor_);
  if (announced == WUB_CANCELLED_DATAGRAMS) {
    response_.status = WUB_RequestCancelled;
    transfer().totalDatagrams = transfer().totalDataMessagesReceived;
    transfer().serverFlags |= WUB_SRV_REQUEST_RECEIVED;
    consoleMessage("Transfer Cancelled\n");
  }
  consoleMessage("Datagram #%d received from \"%s\" for \"%s\"\n", static_cast<int>(n), fd.sourceBE,
                 fd.targetFilename);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Sequence: %d, %d records", static_cast<int>(n),
                static_cast<int>(dataDescriptor_.recordCount));
  }
  std::memcpy(currentDatagramTID_, datagramTID, sizeof currentDatagramTID_);
  const uint32_t last = transfer().lastCompletedMsgNumber;
  const bool cancelled = announced == WUB_CANCELLED_DATAGRAMS;
  bool completionFollows = false;
  // A look at the kept datagrams the shell refused (it stops, its work
  // queue failed) tells nothing: the datagram is neither counted nor
  // taken, and comes again with the restart.
  bool unread = false;
  if (cancelled) {
    // The marker carries no data of its own.
  } else if (n == last + 1 && !holdsUntilRequest()) {
    if (response_.status == WUB_Success) {
      setServerStatus(processDatagramData(hdr, data, size));
    }
    // Counted once written: a checkpoint inside the datagram does not count
    // it, so the copy a restart receives again is counted once.
    ++transfer().totalDataMessagesReceived;
    // The file's last datagram is checkpointed by the file's completion
    // (the record stored before its rename, or the one stored after it is
    // marked to be answered with its set), with nothing sent or renamed
    // between: a kill before it writes this datagram again from the
    // checkpoint before it.
    completionFollows = completionCheckpointFollows();
    if (!completionFollows) checkpointTransfer();
  } else if (n > last) {
    status = saveOutOfSequenceDatagram(hdr, data, size);
    if (status == WUB_GetUserDataError) {
      unread = true;
    } else if (status == WUB_DuplicateDatagramKey) {
      consoleMessage("Datagram #%d is a duplicate\n", static_cast<int>(n));
      if (restarted() && !recountKeptDatagrams()) unread = true;
    } else {
      ++transfer().totalDataMessagesReceived;
      setServerStatus(status);
      checkpointTransfer();
    }
  } else {
    consoleMessage("Datagram #%d is a duplicate\n", static_cast<int>(n));
  }
  if ((countFirstHeard || recountDue_) && !recountKeptDatagrams()) unread = true;
  const auto leaveForRestart = [&] {
    consoleMessage("Datagram #%d left for the restart: the kept datagrams could not be read\n",
                   static_cast<int>(n));
  };
  if (unread) leaveForRestart();
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "totalDataMessagesReceived = %d",
                static_cast<int>(transfer().totalDataMessagesReceived));
  }
  if (allDatagramsIn(cancelled)) {
    bool held = false;
    bool refused = false;
    result = endOfDatagrams(completionFollows, &held, &refused);
    if (held) return WUB_TraceExit(&trace, __LINE__, result);
    if (refused && !unread) leaveForRestart();
    unread = unread || refused;
  }
  // Left for the restart, the datagram comes again then.
  if (!answerLeft_ && !unread) plugin_->processTID(datagramTID, WUB_COMPLETE_RECEIVED);
  return WUB_TraceExit(&trace, __LINE__, result);
}

bool WUB_VelaFTServer::holdsUntilRequest() const {
  return (transfer().fileDescriptor.flags & WUB_FD_APPEND) &&
         !(transfer().serverFlags & WUB_SRV_REQUEST_RECEIVED);
}

bool WUB_VelaFTServer::allDatagramsIn(bool cancelled) const {
  const WUB_TransferRecord& t = transfer();
  return (cancelled ||
          (t.totalDatagrams != 0 && t.totalDataMessagesReceived >= t.totalDatagrams)) &&
         !(t.serverFlags & WUB_SRV_COMPLETED) && !holdsUntilRequest();
}

WUB_Status WUB_VelaFTServer::endOfDatagrams(bool completionFollows, bool* held, bool* refused) {
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  transfer().serverFlags |= WUB_SRV_ALL_DATAGRAMS;
  if (response_.status == WUB_Success) {
    const WUB_Status replayed = processOutOfSequenceDatagrams();
    if (replayed == WUB_GetUserDataError) {
      // A read the shell refused (it stops) tells nothing of the kept
      // copies: the file stays as last checkpointed, and the datagram that
      // completed the count, left untaken, ends it when the restart brings
      // it again.
      transfer().serverFlags &= ~WUB_SRV_ALL_DATAGRAMS;
      *refused = true;
      return WUB_Success;
    }
    setServerStatus(replayed);
  }
  // A count that is complete while bytes are missing (datagrams lost with
  // a stop, a restart point past what was written) asks for the file again.
  if (response_.status == WUB_Success && bytesDifferFromSenders()) {
    consoleMessage("%u of %u bytes received for \"%s\"\n",
                   static_cast<unsigned>(transfer().totalDataBytesReceived),
                   static_cast<unsigned>(announcedBytes_), fd.targetFilename);
    setServerStatus(setError(WUB_ServerResendRequest, __FILE__, "processDatagram", __LINE__, 0, 0,
                             fd.targetFilename,
                             "the bytes that came differ from the sender's count"));
  }
  // Every byte is on the disk before the file's name or its answer says
  // it is whole (a receiver restored after the close has nothing open).
  // A file that waits for its set is synced off this path while the next
  // files arrive: the set's end waits for it before any placing mark,
  // rename or answer (putBytesOnDisk).
  if (file_ && file_->isOpen() && response_.status == WUB_Success) {
    const bool withSet = completionFollows && transactional_;
    const WUB_Status synced = withSet ? file_->startSync(&bytesSync_) : file_->syncFile();
    if (synced != WUB_Success) setServerStatus(outputFailed());
    bytesOnDisk_ = synced == WUB_Success && !withSet;
  }
  if (file_ && closeOutput() != WUB_Success) setServerStatus(outputFailed());
  // A failed file is answered at once: its datagram's checkpoint comes now.
  if (completionFollows && response_.status != WUB_Success) checkpointTransfer();
  WUB_Status result = checkCompletion();
  if (result == WUB_FileTransferComplete && serverStatus() != WUB_FileTransferComplete) {
    result = serverStatus();
  }
  // A file that waits for its set's end, or one of a set placed file by
  // file that ended: its set stores this checkpoint with the record that
  // counts the file, then completes the datagram.
  const bool endedInSet =
      !transactional_ && result != WUB_Success && result != WUB_ServerResendRequest && !answerLeft_;
  if (owner_ != nullptr && ((transfer().serverFlags & WUB_SRV_ANSWER_DEFERRED) || endedInSet)) {
    heldCheckpoint_ = true;
    *held = true;
    return result;
  }
  checkpointTransfer();
  return result;
}

WUB_Status WUB_VelaFTServer::requestAfterDatagrams() {
  const uint32_t flags = transfer().serverFlags;
  if (flags & (WUB_SRV_ALL_DATAGRAMS | WUB_SRV_COMPLETED)) return checkCompletion();
  // An append's datagrams, held for the request, end the file now when
  // every one is in.
  if (allDatagramsIn(false)) {
    bool held = false;
    bool refused = false;
    const WUB_Status ended = endOfDatagrams(completionCheckpointFollows(), &held, &refused);
    if (refused) return leaveRequestForRestart();
    // The request's take follows before its set posts the file: a file
    // placed on its own keeps its record ahead of that take.
    if (held && !transactional_) storeHeldCheckpoint();
    return ended;
  }
  // The kept datagrams that follow what is written go in now, so the next
  // ones take the usual road and do not pile up until the file's end.
  if (response_.status == WUB_Success) {
    const WUB_Status written = writeKeptDatagrams(false);
    if (written == WUB_GetUserDataError) return leaveRequestForRestart();
    setServerStatus(written);
  }
  // Stored by the commit that takes the request: a stop after it goes on
  // from the datagrams that came before.
  return checkpointTransfer(true);
}

WUB_Status WUB_VelaFTServer::leaveRequestForRestart() {
  // A read the shell refused (it stops) tells nothing of the kept copies:
  // the request is neither taken nor answered, nothing more is stored, and
  // the restart brings it again to end the file from its last record.
  consoleMessage("Request for \"%s\" left for the restart: the kept datagrams could not be read\n",
                 transfer().fileDescriptor.targetFilename);
  answerLeft_ = true;
  keepStoredState_ = true;
  return WUB_Success;
}

void WUB_VelaFTServer::noteAnnouncedBytes(const WUB_DataDescriptor& dd) {
  if (dd.totalDatagrams != 0 && dd.totalDatagrams != WUB_CANCELLED_DATAGRAMS)
    announcedBytes_ = dd.totalBytes;
}

bool WUB_VelaFTServer::bytesDifferFromSenders() const {
  // A sender that gives no count, a file placed before a stop (what comes
  // again is not counted) and text whose translation changes its length
  // are not compared.
  if (announcedBytes_ == 0 || placedBeforeStop_) return false;
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  if ((fd.flags & WUB_FD_TEXT_MODE) && (fd.flags & WUB_FD_EXTENDED) &&
      transfer().extendedFileDescriptor.codepage != transfer().codepage)
    return false;
  return transfer().totalDataBytesReceived != announcedBytes_;
}

bool WUB_VelaFTServer::completionCheckpointFollows() const {
  // As checkCompletion goes: every datagram in, none kept to replay, the
  // request here; then a file of its own is renamed into place after the
  // record that marks it placing, and a file of a set that goes on is only
  // marked to be answered with the set, in the record stored after it.
  const uint32_t flags = transfer().serverFlags;
  const bool whole = response_.status == WUB_Success && transfer().totalDatagrams != 0 &&
                     transfer().totalDatagrams != WUB_CANCELLED_DATAGRAMS &&
                     transfer().totalDataMessagesReceived >= transfer().totalDatagrams &&
                     !keepsDatagrams() && (flags & WUB_SRV_REQUEST_RECEIVED) &&
                     !(flags & WUB_SRV_COMPLETED) && file_ && file_->isOpen();
  if (!whole) return false;
  if (transactional_) return owner_ != nullptr && !owner_->endsSet(this);
  return !names().temporaryFilename.empty() && !renamed_ && !placedBeforeStop_ &&
         !(flags & WUB_SRV_PLACING);
}

WUB_Status WUB_VelaFTServer::saveOutOfSequenceDatagram(const WUB_Hdr*, uint8_t* message,
                                                       size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  if (response_.status != WUB_Success) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
      RAS1_Printf(&trace, __LINE__, "Datagram skipped -- status = %s(%d)",
                  getStatusText(response_.status), static_cast<int>(response_.status));
    }
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  const uint32_t n = dataDescriptor_.sequence;
  if (!keepsDatagrams()) {
    const WUB_Status made = createDatagramStorageTID();
    if (made != WUB_Success) return WUB_TraceExit(&trace, __LINE__, made);
  } else {
    const WUB_Status looked = plugin_->queryTransactionData(transfer().datagramStorageTID, n);
    if (looked != WUB_UserDataNotFound) {
      return WUB_TraceExit(&trace, __LINE__,
                           looked == WUB_Success ? WUB_DuplicateDatagramKey : looked);
    }
  }
  WUB_Status status = plugin_->setTransactionData(transfer().datagramStorageTID, n, message,
                                                  static_cast<uint32_t>(size));
  consoleMessage("Datagram #%d queued for \"%s\"\n", static_cast<int>(n),
                 transfer().fileDescriptor.targetFilename);
  return WUB_TraceExit(&trace, __LINE__, status);
}

bool WUB_VelaFTServer::recountKeptDatagrams() {
  if (transfer().totalDatagrams == 0 || transfer().totalDatagrams == WUB_CANCELLED_DATAGRAMS)
    return true;
  if (!keepsDatagrams()) return true;
  uint32_t kept = 0;
  for (uint32_t n = transfer().lastCompletedMsgNumber + 1; n <= transfer().totalDatagrams; ++n) {
    const WUB_Status looked = plugin_->queryTransactionData(transfer().datagramStorageTID, n);
    recountDue_ = looked != WUB_Success && looked != WUB_UserDataNotFound;
    if (recountDue_) return false;
    if (looked == WUB_Success) ++kept;
  }
  const uint32_t exact = transfer().lastCompletedMsgNumber + kept;
  if (exact > transfer().totalDataMessagesReceived) {
    transfer().totalDataMessagesReceived = exact;
    checkpointTransfer();
  }
  return true;
}

WUB_Status WUB_VelaFTServer::processOutOfSequenceDatagrams() { return writeKeptDatagrams(true); }

WUB_Status WUB_VelaFTServer::writeKeptDatagrams(bool gapIsError) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_Success;
  // Before the count is known, the kept ones are those the sender sent.
  const uint32_t upTo = transfer().totalDatagrams != 0 ? transfer().totalDatagrams
                                                       : transfer().totalDataMessagesReceived;
  for (uint32_t n = transfer().lastCompletedMsgNumber + 1; n <= upTo; ++n) {
    std::unique_ptr<uint8_t[]> kept;
    uint32_t length = 0;
    status = keepsDatagrams()
                 ? plugin_->getTransactionData(transfer().datagramStorageTID, n, &kept, &length)
                 : WUB_UserDataNotFound;
    if (status == WUB_UserDataNotFound && !gapIsError) {
      // Not come yet: it takes the usual road when it does.
      status = WUB_Success;
      break;
    }
    if (status == WUB_UserDataNotFound) {
      // Every datagram up to the count was counted as written or kept: one
      // that is neither would leave a hole in the file, so the whole file
      // is asked for again.
      consoleMessage("Datagram #%d missing for \"%s\"\n", static_cast<int>(n),
                     transfer().fileDescriptor.targetFilename);
      status =
          setError(WUB_ServerResendRequest, __FILE__, "processOutOfSequenceDatagrams", __LINE__, 0,
                   0, transfer().fileDescriptor.targetFilename, "a kept datagram is missing");
      break;
    }
    if (status != WUB_Success) break;
    uint8_t* stored = kept.get();
    WUB_Hdr hdr{};
    status = translateInputMsgHdr(stored, length, &hdr, false);
    if (status == WUB_Success) {
      uint8_t descriptor[WUB_DATA_DESCRIPTOR_SIZE] = {};
      if (length >= WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE) {
        std::memcpy(descriptor, stored + WUB_DATA_DESCRIPTOR_OFFSET, sizeof descriptor);
        status = translateInputDataMsg(&hdr, descriptor, sizeof descriptor, &dataDescriptor_);
      } else {
        status = WUB_InvalidMsgFormat;
      }
    }
    if (status == WUB_Success && dataDescriptor_.sequence != n) status = WUB_InvalidMsgFormat;
    if (status == WUB_Success) noteAnnouncedBytes(dataDescriptor_);
    if (status == WUB_Success) {
      consoleMessage("Resequencing #%d for \"%s\"\n", static_cast<int>(n),
                     transfer().fileDescriptor.targetFilename);
      status = processDatagramData(&hdr, stored, length);
    }
    // The kept copy goes only once a checkpoint names the datagram written:
    // a restart before that replays it from the copy.
    if (status == WUB_Success && checkpointTransfer() == WUB_Success) {
      status = plugin_->setTransactionData(transfer().datagramStorageTID, n, nullptr, 0);
    }
    if (status != WUB_Success) break;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_VelaFTServer::processDatagramData(const WUB_Hdr* hdr, uint8_t* message,
                                                 size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  // No checkpoint before the first record: the one that ended the datagram
  // before names the same file position and counts, and a restart cuts the
  // file back to that position before this datagram comes again.
  std::memcpy(transfer().datagramTID, currentDatagramTID_, sizeof transfer().datagramTID);
  std::vector<WUB_DataRecordView> records;
  WUB_DataDescriptor dd{};
  WUB_Status status = readDatagramRecords(hdr, message, size, maxDataMessageSize(), &dd, &records);
  if (status != WUB_Success) {
    return WUB_TraceExit(&trace, __LINE__,
                         setError(status, __FILE__, "processDatagramData", __LINE__, 0, 0,
                                  transfer().fileDescriptor.targetFilename, "invalid data record"));
  }
  for (size_t i = 0; i < records.size() && status == WUB_Success; ++i) {
    status = processRecord(hdr, static_cast<uint16_t>(i), dd, records[i].record, records[i].data,
                           i + 1 == records.size());
  }
  if (status == WUB_Success) {
    // Every record is in (a datagram may hold none): the datagram is done.
    transfer().lastCompletedMsgNumber = dd.sequence;
    transfer().restartRecordIndex = -1;
    if (restartRecord_ >= 0 && static_cast<uint16_t>(dd.sequence) == restartDatagram_) {
      restartRecord_ = -1;
    }
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_VelaFTServer::processRecord(const WUB_Hdr* hdr, uint16_t index,
                                           const WUB_DataDescriptor& dd, const WUB_DataRecord& dr,
                                           const uint8_t* data, bool lastOfDatagram) {
  RAS1_DEFINE_FUNCTION(trace);
  if (static_cast<uint16_t>(dd.sequence) == restartDatagram_ &&
      static_cast<int32_t>(index) <= restartRecord_) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
      RAS1_Printf(&trace, __LINE__, "Record #%d skipped", static_cast<int>(index));
    }
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  if (dr.dataLength == 0) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  // The file is in place already: what comes again is only counted.
  if (placedBeforeStop_) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  if (dr.originalLength != 0) {
    transfer().totalDataBytesReceived += dr.originalLength;
    compressedBytes_ += dr.dataLength;
  } else {
    transfer().totalDataBytesReceived += dr.dataLength;
  }
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  WUB_Status expanded =
      WUB_ExpandRecord(*compression(), dr, data, maxDataMessageSize(), expansion_, &bytes, &length);
  if (expanded == WUB_NoMemory) {
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_NoMemory, __FILE__, "processRecord", __LINE__, 0, 0, nullptr,
                                  "Unable to Allocate Storage"));
  }
  if (expanded != WUB_Success) {
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_CompressionError, __FILE__, "processRecord", __LINE__, 0, 0,
                                  transfer().fileDescriptor.targetFilename));
  }
  WUB_Status status = writeFile(hdr, bytes, length);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  // The datagram counts as written only once all its records are in (see
  // processDatagramData), so a checkpoint after its last record still
  // names it as the one to finish.
  transfer().restartRecordIndex = static_cast<int16_t>(index);
  const uint32_t interval = std::max<uint32_t>(transfer().extendedParameters.checkpointInterval, 1);
  if (++checkpointCounter_ >= interval) {
    // After the last record the datagram's own checkpoint follows with
    // nothing written between: it is this one.
    if (!lastOfDatagram) checkpointTransfer();
    checkpointCounter_ = 0;
    if (interval != 1) {
      debugConsoleMessage("Checkpoint taken:  datagram #%d, segment #%d\n",
                          static_cast<int>(transfer().lastCompletedMsgNumber),
                          static_cast<int>(index));
    }
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_VelaFTServer::writeFile(const WUB_Hdr* hdr, const uint8_t* data, uint32_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  if (!file_) return WUB_TraceExit(&trace, __LINE__, WUB_FileHandleError);
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  WUB_Status status = WUB_Success;
  auto write = [&](const uint8_t* piece, uint32_t pieceLength) {
    uint32_t written = 0;
    uint32_t position = 0;
    WUB_Status result = file_->writeFile(piece, pieceLength, &written, &position);
    if (result != WUB_Success) return outputFailed();
    transfer().totalDataBytesWritten += written;
    transfer().totalInputBytesProcessed += pieceLength;
    transfer().eofPosition = position;
    return WUB_Success;
  };
  if ((fd.flags & WUB_FD_TEXT_MODE) && (fd.flags & WUB_FD_EXTENDED)) {
    const int32_t from = static_cast<int32_t>(transfer().extendedFileDescriptor.codepage);
    const int32_t to = static_cast<int32_t>(transfer().codepage);
    while (length > 0 && status == WUB_Success) {
      const uint8_t* out = nullptr;
      uint32_t consumed = 0;
      uint32_t outLength = 0;
      status = nls()->translateData(from, data, length, to, &out, &consumed, &outLength);
      if (status != WUB_Success) {
        setError(*nls());
        break;
      }
      if (consumed == 0 || consumed > length) {
        status = setError(WUB_TranslationError, __FILE__, "writeFile", __LINE__);
        break;
      }
      status = write(out, outLength);
      data += consumed;
      length -= consumed;
    }
  } else if (fd.flags & WUB_FD_TEXT_MODE) {
    // The bytes live in this receiver's message or expansion buffer.
    uint8_t* text = const_cast<uint8_t*>(data);
    WUB_ConvertArray(hdr != nullptr ? hdr->drep : senderDrep_, 2, text, text, length);
    status = write(text, length);
  } else {
    status = write(data, length);
  }
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "serverFlags %08X fileSystem %08X flags %08X",
                transfer().serverFlags, transfer().fileSpecs.fileSystem, fd.flags);
    RAS1_Printf(&trace, __LINE__, "Total written:    %u",
                static_cast<unsigned>(transfer().totalDataBytesWritten));
    RAS1_Printf(&trace, __LINE__, "Total processed:  %u",
                static_cast<unsigned>(transfer().totalInputBytesProcessed));
    RAS1_Printf(&trace, __LINE__, "EOF Position:     %u",
                static_cast<unsigned>(transfer().eofPosition));
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_VelaFTServer::storeHeldCheckpoint() {
  if (!heldCheckpoint_) return WUB_Success;
  heldCheckpoint_ = false;
  return checkpointTransfer();
}

WUB_Status WUB_VelaFTServer::checkpointTransfer(bool withCommit) {
  alignas(WUB_RecoveryHeader) uint8_t stored[WUB_TRANSFER_RECORD_SIZE];
  if (!encodeCheckpoint(stored)) return WUB_Success;
  auto* record = reinterpret_cast<WUB_RecoveryHeader*>(stored);
  WUB_Recovery* recovery = plugin_->recovery();
  if (transfer().requestTID[0] == 0) {
    recordWithStorage_ = true;
    return recovery->checkpointRecoveryRecord(transfer().datagramStorageTID, 0, record);
  }
  // The first record under the request's TID replaces the one kept before
  // it in the same unit: were the older one left, a restart would take the
  // file up again from it after the file was placed.
  if (recordWithStorage_) {
    const WUB_Status moved = recovery->checkpointLeavingDatagramStorage(
        transfer().requestTID, transfer().datagramStorageTID, record);
    if (moved == WUB_Success) recordWithStorage_ = false;
    return moved;
  }
  return withCommit ? recovery->checkpointWithCommit(transfer().requestTID, 0, record)
                    : recovery->checkpointRecoveryRecord(transfer().requestTID, 0, record);
}

WUB_Status WUB_VelaFTServer::storeCompleting(const uint8_t* retired, bool* completed) {
  *completed = false;
  alignas(WUB_RecoveryHeader) uint8_t stored[WUB_TRANSFER_RECORD_SIZE];
  if (recordWithStorage_ || !encodeCheckpoint(stored)) return WUB_Success;
  return plugin_->recovery()->checkpointCompleting(
      transfer().requestTID, reinterpret_cast<WUB_RecoveryHeader*>(stored), retired, completed);
}

const uint8_t* WUB_VelaFTServer::recordHome() {
  if (transfer().requestTID[0] != 0) return transfer().requestTID;
  // Before its request (a dispatcher's threads may take a datagram first)
  // the record goes under the datagram storage: what came, kept or
  // written, must outlast a stop, and it does not come again. Not for a
  // message of a file this transfer placed before a stop, come again: it
  // writes and keeps nothing, and its record would have a restart take the
  // placed file up again.
  if (placedBeforeStop_) return nullptr;
  WUB_Recovery* recovery = plugin_->recovery();
  if (recovery == nullptr || !recovery->recordsKept()) return nullptr;
  if (!keepsDatagrams() && makeDatagramStorage() != WUB_Success) return nullptr;
  return transfer().datagramStorageTID;
}

bool WUB_VelaFTServer::encodeCheckpoint(uint8_t* stored) {
  if (plugin_ == nullptr) return false;
  if (answerLeft_ || (owner_ != nullptr && owner_->answersLeftForRestart())) return false;
  if (recordHome() == nullptr) return false;
  // The open output is asked through its descriptor. A closed one keeps
  // what was taken at its close: nothing writes it after that, and once it
  // is placed its temporary name is gone.
  if (file_ && file_->isOpen()) file_->queryOpenFileStats(&transfer().fileStats);
  transfer().transferStatus = response_.status;
  traceRecoveryRecord();
  if (plugin_->recovery() == nullptr) return false;
  transfer().version = WUB_TRANSFER_RECORD_VERSION;
  WUB_EncodeTransferRecord(transfer(), stored);
  return true;
}

void WUB_VelaFTServer::traceRecoveryRecord() const {
  RAS1_DEFINE_FUNCTION(trace);
  if (!(RAS1_Level(&trace) & WUB_TRACE_DETAIL)) return;
  const WUB_TransferRecord& r = transfer();
  RAS1_Printf(&trace, __LINE__, "Transfer Record:");
  RAS1_Printf(&trace, __LINE__, "  version %u type %u length %u", r.version, r.recordType,
              r.recordLength);
  RAS1_Printf(&trace, __LINE__, "  fileStats %u/%u", r.fileStats.filesize, r.fileStats.timestamp);
  RAS1_Printf(&trace, __LINE__, "  requestTID \"%.24s\"",
              reinterpret_cast<const char*>(r.requestTID));
  RAS1_Printf(&trace, __LINE__, "  trans \"%s\" \"%.24s\"", r.trans.businessService,
              reinterpret_cast<const char*>(r.trans.tid));
  RAS1_Printf(&trace, __LINE__, "  datagramStorageTID \"%.24s\"",
              reinterpret_cast<const char*>(r.datagramStorageTID));
  RAS1_Printf(&trace, __LINE__, "  datagramTID \"%.24s\"",
              reinterpret_cast<const char*>(r.datagramTID));
  RAS1_Printf(&trace, __LINE__, "  clientTID \"%.24s\"",
              reinterpret_cast<const char*>(r.clientTID));
  RAS1_Printf(&trace, __LINE__, "  requestTimestamp %u transferStatus %d", r.requestTimestamp,
              static_cast<int>(r.transferStatus));
  RAS1_Printf(&trace, __LINE__, "  messages %u received %u written %u processed %u",
              r.totalDataMessagesReceived, r.totalDataBytesReceived, r.totalDataBytesWritten,
              r.totalInputBytesProcessed);
  RAS1_Printf(&trace, __LINE__, "  eofPosition %u lastCompletedMsgNumber %u serverFlags %08X",
              r.eofPosition, r.lastCompletedMsgNumber, r.serverFlags);
  RAS1_Printf(&trace, __LINE__, "  transactionIndex %d restartRecordIndex %d",
              static_cast<int>(r.transactionIndex), static_cast<int>(r.restartRecordIndex));
  RAS1_Printf(&trace, __LINE__, "  fileSystem %08X codepage %u checkpointInterval %u",
              r.fileSpecs.fileSystem, r.codepage, r.extendedParameters.checkpointInterval);
}
