/*
 * Converts the message-to-file server's checkpoint between its struct and a fixed stored form of
 * 1652 bytes, and prints it to the trace. Encoder and decoder share one table of offsets, so a
 * field must be added to the table and to both of them. Numbers are 32 bits wide and texts keep
 * their full array width, whatever their length.
 */
#include "wub_m2f_checkpoint.h"

#include "saq/ras1.h"
#include "wub_binary_fields.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// Changing an offset misreads checkpoints already stored. The texts lie back to back: 24 + 261 =
// 285, 285 + 261 = 546, and 546 + 1025 = 1571, with one padding byte before 1572.
constexpr size_t kVersion = 0, kType = 4, kLength = 8, kCounter = 16, kFlags = 20,
                 kTargetFilename = 24, kConstructed = 285, kTargetPath = 546, kFileSize = 1572,
                 kTimestamp = 1576, kTID = 1580, kDataLength = 1604, kMessageCount = 1608,
                 kTotalMessages = 1612, kBytesWritten = 1616, kFileSystem = 1620;

}  // namespace

// Needs WUB_M2F_CHECKPOINT_SIZE bytes at out. Type and length come from the constants, not from r,
// so whatever r holds there is not stored; the version is taken from r.
void WUB_EncodeM2FCheckpoint(const WUB_M2FCheckpoint& r, uint8_t* out) {
  WUB_BinaryWriter w(out, WUB_M2F_CHECKPOINT_SIZE);
  w.number<uint32_t>(kVersion, r.version);
  w.number<uint32_t>(kType, WUB_M2F_CHECKPOINT_TYPE);
  w.number<uint32_t>(kLength, WUB_M2F_CHECKPOINT_SIZE);
  w.number<uint32_t>(kCounter, r.filenameCounter);
  w.number<uint32_t>(kFlags, r.serverFlags);
  // Widths follow the struct's arrays while offsets are fixed: a larger array would reach into the
  // next field.
  w.text(kTargetFilename, sizeof r.targetFilename, r.targetFilename);
  w.text(kConstructed, sizeof r.constructedFilename, r.constructedFilename);
  w.text(kTargetPath, sizeof r.targetPath, r.targetPath);
  w.number<uint32_t>(kFileSize, r.fileSize);
  w.number<uint32_t>(kTimestamp, r.timestamp);
  w.raw(kTID, r.currentDatagramTID, 24);
  w.number<uint32_t>(kDataLength, r.currentMessageDataLength);
  w.number<uint32_t>(kMessageCount, r.currentMessageCount);
  w.number<uint32_t>(kTotalMessages, r.totalMessageCount);
  w.number<uint32_t>(kBytesWritten, r.totalDataBytesWritten);
  w.number<uint32_t>(kFileSystem, r.fileSystem);
}

WUB_Status WUB_DecodeM2FCheckpoint(const uint8_t* data, size_t length, WUB_M2FCheckpoint* r) {
  *r = WUB_M2FCheckpoint{};
  // A longer buffer is accepted here; the length stored inside the record must still match
  // exactly. The record is already reset, so a refusal leaves defaults.
  if (!data || length < WUB_M2F_CHECKPOINT_SIZE) return WUB_InvalidMsgFormat;
  WUB_BinaryReader in(data, length);
  r->version = in.number<uint32_t>(kVersion);
  r->recordType = in.number<uint32_t>(kType);
  r->recordLength = in.number<uint32_t>(kLength);
  r->filenameCounter = in.number<uint32_t>(kCounter);
  r->serverFlags = in.number<uint32_t>(kFlags);
  in.text(kTargetFilename, sizeof r->targetFilename, r->targetFilename);
  in.text(kConstructed, sizeof r->constructedFilename, r->constructedFilename);
  in.text(kTargetPath, sizeof r->targetPath, r->targetPath);
  r->fileSize = in.number<uint32_t>(kFileSize);
  r->timestamp = in.number<uint32_t>(kTimestamp);
  in.raw(kTID, r->currentDatagramTID, 24);
  r->currentMessageDataLength = in.number<uint32_t>(kDataLength);
  r->currentMessageCount = in.number<uint32_t>(kMessageCount);
  r->totalMessageCount = in.number<uint32_t>(kTotalMessages);
  r->totalDataBytesWritten = in.number<uint32_t>(kBytesWritten);
  r->fileSystem = in.number<uint32_t>(kFileSystem);
  // Checked once after all reads, since a text without its NUL shows up in ok(). The record is
  // reset again so that the caller never sees half-read fields. Version and type are left for the
  // caller to judge.
  if (!in.ok() || r->recordLength != WUB_M2F_CHECKPOINT_SIZE) {
    *r = WUB_M2FCheckpoint{};
    return WUB_InvalidMsgFormat;
  }
  return WUB_Success;
}

void WUB_TraceM2FCheckpoint(const WUB_M2FCheckpoint& r) {
  RAS1_DEFINE_FUNCTION(trace);
  // Returns before any formatting unless detail tracing is on.
  if (!(RAS1_Level(&trace) & WUB_TRACE_DETAIL)) return;
  RAS1_Printf(&trace, __LINE__, "Message-to-File Checkpoint Data:");
  RAS1_Printf(&trace, __LINE__, "  version                  = %u", r.version);
  RAS1_Printf(&trace, __LINE__, "  recordType               = %u", r.recordType);
  RAS1_Printf(&trace, __LINE__, "  recordLength             = %u", r.recordLength);
  RAS1_Printf(&trace, __LINE__, "  filenameCounter          = %u", r.filenameCounter);
  RAS1_Printf(&trace, __LINE__, "  serverFlags              = %.08X", r.serverFlags);
  RAS1_Printf(&trace, __LINE__, "  targetFilename           = \"%s\"", r.targetFilename);
  RAS1_Printf(&trace, __LINE__, "  constructedFilename      = \"%s\"", r.constructedFilename);
  RAS1_Printf(&trace, __LINE__, "  targetPath               = \"%s\"", r.targetPath);
  // The precision stops the print after 24 bytes, because the TID has no NUL of its own.
  RAS1_Printf(&trace, __LINE__, "  currentDatagramTID       = \"%.24s\"",
              reinterpret_cast<const char*>(r.currentDatagramTID));
  RAS1_Printf(&trace, __LINE__, "  currentMessageDataLength = %u", r.currentMessageDataLength);
  RAS1_Printf(&trace, __LINE__, "  currentMessageCount      = %u", r.currentMessageCount);
  RAS1_Printf(&trace, __LINE__, "  totalMessageCount        = %u", r.totalMessageCount);
  RAS1_Printf(&trace, __LINE__, "  totalDataBytesWritten    = %u", r.totalDataBytesWritten);
  RAS1_Printf(&trace, __LINE__, "  fileSystem               = %.08X", r.fileSystem);
}
