// The data datagrams of a file (header type 8): as many records as fit
// under the fill limit, compressed where it pays; the debug shuffle; and
// File-To-Message, where each record is a message of its own.
#include <cstring>

#include "saq/bss1.h"
#include "wub_compression.h"
#include "wub_file.h"
#include "wub_file_list.h"
#include "wub_ft_client.h"
#include "wub_global_parameters.h"
#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"
#include "wub_trace.h"
#include "yixfw320/yix_messages.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint32_t kCommit = 0x80000000;
constexpr uint32_t kCommitComplete = 0x40000000;

}  // namespace

WUB_Status WUB_FTClient::prepFileBuffer() {
  dataRoom_ = bufferSize_ > WUB_DATAGRAM_HEADER_AREA ? bufferSize_ - WUB_DATAGRAM_HEADER_AREA : 0;
  return WUB_Success;
}

WUB_Status WUB_FTClient::sendFile() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = WUB_Success;
  do {
    status = sendFileData();
  } while (status == WUB_Success);
  // No datagram went (a failed read, a file changed while read): the
  // request goes on its own, as the receiver's drop of the file needs it;
  // a request that fails is the file's failure, as when it went first.
  if (requestHeld_) {
    const WUB_Status sent = commitRequest();
    if (sent != WUB_Success) status = sent;
  }
  // Datagrams the shuffle held back are only in memory: the file counts as
  // sent, and is checkpointed so, only once they are out, or a restart
  // after a kill in between would pass over a file the receiver never got.
  if (state_.requestFlags & WUB_RQ_SHUFFLE) {
    const WUB_Status sent = sendOutOfSequenceDatagrams();
    if (status == WUB_EndOfFile && sent != WUB_Success) status = sent;
  }
  if (status == WUB_EndOfFile) {
    fileList_->countFileSent(current_);
    // Its datagrams' commits came before it, and whatever a restart would
    // do otherwise comes after a later durable commit (the next file's
    // request, of a set's last file at the latest, or a response's take),
    // which carries it to the disk.
    status = checkpointRequest(0, nullptr, true);
  }
  completeHeldDatagram();
  WUB_Status closed = closeFile();
  if (closed != WUB_Success) status = closed;
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FTClient::sendFileData() {
  if (toMessage()) return sendFileDataMessage();
  WUB_DataDescriptor descriptor{};
  size_t length = buildDatagram(&descriptor);
  if (length == 0) {
    return setError(WUB_BufferViolation, __FILE__, __func__, __LINE__, 0, 0, "MaxDataMessageSize");
  }
  uint16_t records = 0;
  bool endOfFile = false;
  WUB_Status status = loadDatagram(&length, &records, &endOfFile);
  if (status != WUB_Success) return status;
  descriptor.recordCount = records;
  descriptor.sequence = ++sequence_;
  WUB_Status result = WUB_Success;
  if (endOfFile && changedWhileRead()) {
    // As a read that fails: the last datagram never goes, and the request's
    // error handling has the receiver drop what came.
    consoleMessage("Input file changed while it was sent: \"%s\"\n",
                   shown(current_->sourceFilename()));
    return setError(WUB_FileIOError, __FILE__, __func__, __LINE__, 0, 0, current_->sourceFilename(),
                    "the file changed while it was sent");
  }
  // A cancel marked before a file's last datagram stops that file too: the
  // receiver then never completes it under its name.
  if (endOfFile && (lastFileOfRequest() ? claimLastDatagram() : !cancelMarked())) {
    descriptor.totalBytes = bytesRead_;
    descriptor.totalDatagrams = sequence_;
    current_->setDatagramCount(static_cast<uint16_t>(sequence_));
    current_->setSentSize(bytesRead_);
    result = WUB_EndOfFile;
  } else if (cancelMarked()) {
    consoleMessage("Transfer Cancelled\n");
    descriptor.totalDatagrams = WUB_CANCELLED_DATAGRAMS;
    result = WUB_RequestCancelled;
  }
  translateOutputDataMsg(&descriptor, buffer_ + WUB_DATA_DESCRIPTOR_OFFSET);
  WUB_Status sent;
  if (state_.requestFlags & WUB_RQ_SHUFFLE) {
    sent = queueFileBuffer(length, sequence_, records);
  } else {
    consoleMessage("Sending Datagram: Sequence: %d, Records: %d, for \"%s\"%s\n",
                   static_cast<int>(sequence_), records, shown(current_->targetFilename()),
                   (messageOptions_ & 0x20000000u) ? " (P)" : "");
    lastDatagramOfFile_ = result == WUB_EndOfFile;
    sent =
        sendFileDatagram(buffer_, length, result != WUB_RequestCancelled && laterCommitFollows());
    lastDatagramOfFile_ = false;
  }
  return sent != WUB_Success ? sent : result;
}

bool WUB_FTClient::lastFileOfRequest() const {
  WUB_FileListElement* next = nullptr;
  fileList_->nextFile(current_, &next);
  return next == nullptr;
}

size_t WUB_FTClient::buildDatagram(WUB_DataDescriptor* descriptor) {
  size_t first = WUB_DATAGRAM_HEADER_AREA;
  if (buffer_ == nullptr || bufferSize_ <= first + WUB_DATA_RECORD_SIZE) return 0;
  WUB_Hdr header;
  buildRequestHeader(&header, WUB_MSG_DATAGRAM);
  header.expiry = expirySeconds_;
  translateOutputMsgHdr(&header, buffer_);
  translateOutputFileDescriptorMsg(&fd_, buffer_ + WUB_FILE_DESCRIPTOR_OFFSET);
  size_t at = WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE;
  translateOutputExtendedFileDescriptorMsg(&efd_, buffer_ + at);
  at += WUB_EXTENDED_FILE_DESCRIPTOR_SIZE;
  translateOutputExtendedParametersMsg(&ep_, buffer_ + at);
  at += WUB_EXTENDED_PARAMETERS_SIZE;
  descriptor->dataOffset = static_cast<uint16_t>(at);
  return at;
}

WUB_Status WUB_FTClient::loadDatagram(size_t* length, uint16_t* records, bool* endOfFile) {
  size_t room = dataRoom_;
  while (true) {
    size_t recordLength = 0;
    WUB_Status status = insertRecord(*length, room, &recordLength);
    if (status == WUB_EndOfFile) {
      *endOfFile = true;
      return WUB_Success;
    }
    if (status != WUB_Success) return status;
    ++*records;
    *length += recordLength;
    room -= recordLength;
    if (*length > fillLimit_ || room <= WUB_DATA_RECORD_SIZE) return WUB_Success;
  }
}

WUB_Status WUB_FTClient::insertRecord(size_t position, size_t room, size_t* recordLength) {
  if (room <= WUB_DATA_RECORD_SIZE) return WUB_BufferViolation;
  uint32_t read = 0;
  WUB_Status status = readFile(position + WUB_DATA_RECORD_SIZE, room - WUB_DATA_RECORD_SIZE, &read);
  if (status != WUB_Success) return status;
  uint32_t offset = bytesRead_;
  bytesRead_ += read;
  return buildDatagramSegment(position, read, offset, recordLength);
}

WUB_Status WUB_FTClient::readFile(size_t position, size_t size, uint32_t* bytesRead) {
  *bytesRead = 0;
  if (size == 0 || position + size > bufferSize_) {
    return setError(WUB_BufferViolation, __FILE__, __func__, __LINE__);
  }
  while (true) {
    WUB_Status status = file_->readFile(buffer_ + position, static_cast<uint32_t>(size), bytesRead);
    if (status != WUB_Success) {
      if (status != WUB_EndOfFile) setError(*file_);
      return status;
    }
    ++state_.recordsProcessed;
    if (state_.recordsProcessed > restartSkip_) return WUB_Success;
  }
}

WUB_Status WUB_FTClient::buildDatagramSegment(size_t position, uint32_t length, uint32_t fileOffset,
                                              size_t* recordLength) {
  WUB_DataRecord record{};
  record.fileOffset = fileOffset;
  record.dataLength = length;
  WUB_GlobalParameters* global = globalParameters();
  const WUB_LDAPParameters* connector = plugin_->parameters();
  uint32_t minimum = connector != nullptr ? connector->minCompressFileSize() : 1000;
  if ((fileOptions_ & WUB_RQ_COMPRESS) && global != nullptr && global->compressor != nullptr &&
      length > minimum) {
    uint32_t compressed = length;
    uint8_t* data = buffer_ + position + WUB_DATA_RECORD_SIZE;
    if (global->compressor->compressBuffer(data, length, &compressed) != WUB_Success) {
      setError(WUB_CompressionError, __FILE__, __func__, __LINE__);
    } else if (compressed < length) {
      record.dataLength = compressed;
      record.originalLength = length;
    }
  }
  record.recordLength = record.dataLength + static_cast<uint32_t>(WUB_DATA_RECORD_SIZE);
  WUB_Hdr header{};
  header.drep = WUB_LocalDrep;
  translateOutputDataRecordMsg(&header, &record, buffer_ + position);
  *recordLength = record.recordLength;
  return WUB_Success;
}

bool WUB_FTClient::laterCommitFollows() const {
  return (state_.flags2 & WUB_RQ2_TRANSACTIONAL) && current_ != nullptr && !lastFileOfRequest() &&
         plugin_->recovery() != nullptr && !restarted_ && !(state_.requestFlags & WUB_RQ_RESTART);
}

WUB_Status WUB_FTClient::sendFileDatagram(const uint8_t* data, size_t length, bool flushLater) {
  return sendDatagramIn(messageFormat_, data, length, flushLater);
}

WUB_Status WUB_FTClient::sendDatagramIn(const char* format, const uint8_t* data, size_t length,
                                        bool flushLater) {
  WUB_GlobalParameters* global = globalParameters();
  const uint32_t length32 = static_cast<uint32_t>(length);
  if (global != nullptr && (global->flags() & WUB_GLOBAL_REQUEST_TID) && current_ != nullptr) {
    WUB_Status status = plugin_->sendMessage(state_.destinationBE, current_->tid(),
                                             yixPlugInDatagram, messageOptions_ | kCommit, format,
                                             data, length32, expirySeconds_, flushLater);
    // A datagram whose commit failed stays held in the file's transaction,
    // and the next commit there, the notice that ends the file at the
    // receiver, would meet it and fail again: it goes as a failed one does.
    if (status != WUB_Success) {
      state_.requestFlags |= WUB_RQ_SEND_FAILED;
      plugin_->jettisonMessage(current_->tid(), WUB_XCPT_COMMIT_FAILED, state_.destinationBE,
                               nullptr, nullptr, nullptr);
    }
    return status;
  }
  if (requestHeld_) return sendWithRequest(format, data, length32, flushLater);
  uint8_t tid[24] = {};
  WUB_Status status = plugin_->createOutboundTID(tid, flushLater);
  if (status != WUB_Success) {
    state_.requestFlags |= WUB_RQ_SEND_FAILED;
    return status;
  }
  // The datagram's transaction has nothing to come: where its commit leaves
  // the flush (a file of a set that goes on) it leaves the work queue in the
  // unit that sends the datagram. Datagrams that each wait for the disk, as
  // a large last file's do, ran slower so and complete on their own.
  const uint32_t completes = flushLater ? WUB_SEND_COMPLETE_WITH_COMMIT : 0;
  status = plugin_->sendMessage(state_.destinationBE, tid, yixPlugInDatagram,
                                messageOptions_ | kCommitComplete | completes, format, data,
                                length32, expirySeconds_, flushLater);
  if (status != WUB_Success) datagramNotSent(tid);
  return status;
}

void WUB_FTClient::datagramNotSent(const uint8_t* tid) {
  state_.requestFlags |= WUB_RQ_SEND_FAILED;
  plugin_->abandonUnsent(tid, state_.destinationBE);
}

WUB_Status WUB_FTClient::sendFileDataMessage() {
  size_t size = (state_.requestFlags & WUB_RQ_TEXT) || recordSize_ == 0 ? bufferSize_ : recordSize_;
  if (size > bufferSize_) size = bufferSize_;
  uint32_t read = 0;
  WUB_Status status = readFile(0, size, &read);
  // A cancel marked before the end of the last file was read has been
  // answered "cancelled": the request ends so, though no record was left.
  if (status == WUB_EndOfFile && lastFileOfRequest() && !claimLastDatagram()) {
    status = WUB_RequestCancelled;
  }
  if (status != WUB_Success && status != WUB_RequestCancelled) return status;
  // A cancel stops the records between two messages: those sent stay.
  if (status == WUB_RequestCancelled || cancelMarked()) {
    consoleMessage("Transfer Cancelled\n");
    return WUB_RequestCancelled;
  }
  status = sendFileDatagram(buffer_, read);
  if (status != WUB_Success) return status;
  ++sequence_;
  status = checkpointRequest(0);
  return status;
}

WUB_Status WUB_FTClient::queueFileBuffer(size_t length, uint32_t sequence, uint16_t records) {
  auto* entry = new QueuedDatagram;
  entry->copy.assign(buffer_, buffer_ + length);
  entry->sequence = sequence;
  entry->records = records;
  bool toHead;
  if (queueBalance_ < -1) {
    toHead = true;
  } else if (queueBalance_ >= 2) {
    toHead = false;
  } else {
    toHead = (BSS1_GetTime() & 1) != 0;
  }
  if (toHead) {
    entry->next = queueHead_;
    if (queueHead_ != nullptr) queueHead_->previous = entry;
    queueHead_ = entry;
    if (queueTail_ == nullptr) queueTail_ = entry;
    ++queueBalance_;
  } else {
    entry->previous = queueTail_;
    if (queueTail_ != nullptr) queueTail_->next = entry;
    queueTail_ = entry;
    if (queueHead_ == nullptr) queueHead_ = entry;
    --queueBalance_;
  }
  return WUB_Success;
}

WUB_Status WUB_FTClient::sendOutOfSequenceDatagrams() {
  WUB_Status status = WUB_Success;
  while (queueHead_ != nullptr) {
    QueuedDatagram* entry = queueHead_;
    consoleMessage("Sending Datagram: Sequence: %d, Records: %d, for \"%s\"\n",
                   static_cast<int>(entry->sequence), entry->records,
                   shown(current_->targetFilename()));
    status = sendFileDatagram(entry->copy.data(), entry->copy.size());
    if (entry->sequence == 3 && (state_.requestFlags & WUB_RQ_DUPLICATE)) {
      consoleMessage("Sending Duplicate Datagram for \"%s\"\n", shown(current_->targetFilename()));
      status = sendFileDatagram(entry->copy.data(), entry->copy.size());
    }
    queueHead_ = entry->next;
    if (queueHead_ != nullptr) queueHead_->previous = nullptr;
    delete entry;
  }
  queueTail_ = nullptr;
  queueBalance_ = 0;
  return status;
}
