/*
 * Turns a transfer record into its stored form of fixed size and back. One list of fields,
 * walkRecord with its helpers, serves both directions, while RecordWalk keeps the position and
 * decides which way the bytes are copied. Encoding walks a copy of the record over a zeroed
 * buffer; decoding walks a copy of the bytes into a fresh record and hands it over only when its
 * texts, type and length hold. Field order, widths and offsets are the stored format, so changing
 * one makes records already stored unreadable or wrong.
 */
#include "wub_transfer_record.h"

#include <cstring>

namespace {

// One pass over the stored form: the same walk writes and reads, so the two
// directions cannot drift apart.
class RecordWalk {
 public:
  // bytes must cover the whole walk: no step checks the offset against a size.
  RecordWalk(uint8_t* bytes, bool writing) : bytes_(bytes), writing_(writing) {}

  // Bytes passed over by at or skip are not touched, so they stay zero in an encoded record and
  // are ignored in decoding.
  void at(size_t offset) { offset_ = offset; }
  void skip(size_t count) { offset_ += count; }
  void u32(uint32_t* value) { raw(value, 4); }
  void s32(int32_t* value) { raw(value, 4); }
  void u16(uint16_t* value) { raw(value, 2); }
  void s16(int16_t* value) { raw(value, 2); }
  void bytes(uint8_t* value, size_t width) { raw(value, width); }
  // A text of its field's width; read back only when its NUL lies inside.
  void text(char* value, size_t width) {
    if (writing_) {
      // Cut to width - 1 so that a NUL always fits: in a field of 9 bytes, a text of 5 is followed
      // by 4 zeros and one of 12 keeps its first 8.
      size_t length = strnlen(value, width - 1);
      std::memset(bytes_ + offset_, 0, width);
      std::memcpy(bytes_ + offset_, value, length);
    } else {
      // A missing NUL fails the record as a whole, but the walk goes on; the last byte is set to
      // NUL so the value is still a proper string.
      if (std::memchr(bytes_ + offset_, 0, width) == nullptr) ok_ = false;
      std::memcpy(value, bytes_ + offset_, width);
      value[width - 1] = '\0';
    }
    offset_ += width;
  }
  bool ok() const { return ok_; }

 private:
  // memcpy works at any offset, aligned or not. Numbers keep the byte order of the machine that
  // wrote them.
  void raw(void* value, size_t width) {
    if (writing_)
      std::memcpy(bytes_ + offset_, value, width);
    else
      std::memcpy(value, bytes_ + offset_, width);
    offset_ += width;
  }
  uint8_t* bytes_;
  bool writing_;
  size_t offset_ = 0;
  // Once false it stays false, so one check after the walk covers all texts.
  bool ok_ = true;
};

void walkFlags(RecordWalk& w, WUB_VSAMFlags& f) {
  for (uint8_t* b : {&f.attr1, &f.attr2, &f.logparms, &f.rlsbwo, &f.rlsflags, &f.spacoptn,
                     &f.vsamreus, &f.vsamtype1, &f.vsamtype2, &f.xaciflag}) {
    w.bytes(b, 1);
  }
}

// No fixed offset is set inside this part: a field added, removed or resized shifts all that
// follow it.
void walkVSAM(RecordWalk& w, WUB_VSAMAllocParms& v) {
  WUB_VSAMCluster& c = v.cluster;
  w.text(c.name, sizeof c.name);
  w.text(c.exceptionExit, sizeof c.exceptionExit);
  w.text(c.logStreamID, sizeof c.logStreamID);
  w.text(c.expiry, sizeof c.expiry);
  w.text(c.owner, sizeof c.owner);
  w.bytes(c.reservedArea, sizeof c.reservedArea);
  walkFlags(w, c.flags);
  w.skip(1);
  for (uint32_t* n : {&c.bufferSpace, &c.CISize, &c.maxRecordSize, &c.avgRecordSize, &c.CIFreeSpace,
                      &c.CAFreeSpace, &c.RKP, &c.keyLength, &c.primary, &c.secondary}) {
    w.u32(n);
  }
  WUB_VSAMData& d = v.data;
  w.text(d.name, sizeof d.name);
  w.text(d.exceptionExit, sizeof d.exceptionExit);
  w.text(d.owner, sizeof d.owner);
  walkFlags(w, d.flags);
  w.skip(3);
  for (uint32_t* n : {&d.bufferSpace, &d.CIFreeSpace, &d.CAFreeSpace, &d.CISize, &d.maxRecordSize,
                      &d.avgRecordSize, &d.RKP, &d.keyLength, &d.primary, &d.secondary}) {
    w.u32(n);
  }
  WUB_VSAMIndex& x = v.index;
  w.text(x.name, sizeof x.name);
  w.text(x.exceptionExit, sizeof x.exceptionExit);
  w.text(x.owner, sizeof x.owner);
  walkFlags(w, x.flags);
  w.skip(3);
  for (uint32_t* n : {&x.CISize, &x.maxRecordSize, &x.primary, &x.secondary}) w.u32(n);
}

void walkRecord(RecordWalk& w, WUB_TransferRecord& r) {
  w.u32(&r.version);
  w.u32(&r.recordType);
  w.u32(&r.recordLength);
  WUB_FileDescriptor& fd = r.fileDescriptor;
  // The three numbers before end at 12; bytes 12 to 15 are left free.
  w.at(16);
  w.text(fd.sourceBE, sizeof fd.sourceBE);
  w.text(fd.targetBE, sizeof fd.targetBE);
  w.text(fd.sourceFilename, sizeof fd.sourceFilename);
  w.text(fd.targetFilename, sizeof fd.targetFilename);
  w.text(fd.sourcePath, sizeof fd.sourcePath);
  w.text(fd.targetPath, sizeof fd.targetPath);
  w.text(fd.sourceUserid, sizeof fd.sourceUserid);
  w.text(fd.targetUserid, sizeof fd.targetUserid);
  // The transformed password: raw bytes of its field.
  w.bytes(reinterpret_cast<uint8_t*>(fd.targetPassword), sizeof fd.targetPassword);
  w.at(3044);
  for (uint32_t* n :
       {&fd.flags, &fd.debugFlags, &fd.fileSize, &fd.blockSize, &fd.fileSpecHandle, &fd.reserved}) {
    w.u32(n);
  }
  WUB_ExtendedFileDescriptor& efd = r.extendedFileDescriptor;
  // The six numbers from 3044 end at 3068, which leaves 64 bytes unused before this part.
  w.at(3132);
  w.u32(&efd.flags);
  w.u32(&efd.codepage);
  w.text(efd.targetVolser, sizeof efd.targetVolser);
  WUB_OS390AllocParms& a = efd.os390Parms;
  w.text(a.allocRecordFormat, sizeof a.allocRecordFormat);
  w.text(a.allocDASDUnit, sizeof a.allocDASDUnit);
  w.text(a.allocDsOrg, sizeof a.allocDsOrg);
  w.text(a.allocVolumeSerial, sizeof a.allocVolumeSerial);
  w.text(a.allocSpaceUnit, sizeof a.allocSpaceUnit);
  w.text(a.allocMgmtClass, sizeof a.allocMgmtClass);
  w.text(a.allocStorageClass, sizeof a.allocStorageClass);
  w.text(a.allocDisp, sizeof a.allocDisp);
  w.text(a.allocVsamType, sizeof a.allocVsamType);
  w.skip(3);
  w.u32(&a.allocPrimary);
  w.u32(&a.allocSecondary);
  w.u32(&a.allocDirBlocks);
  w.u16(&a.allocBlocksize);
  w.u16(&a.allocLrecl);
  w.at(3248);
  w.u32(&r.fileStats.filesize);
  w.u32(&r.fileStats.timestamp);
  // TIDs are walked as raw bytes, not as text: they may hold zero bytes, and a text would be cut
  // at the first one.
  w.bytes(r.requestTID, 24);
  w.text(r.trans.businessService, sizeof r.trans.businessService);
  w.bytes(r.trans.tid, 24);
  w.bytes(r.datagramStorageTID, 24);
  w.bytes(r.datagramTID, 24);
  w.bytes(r.clientTID, 24);
  // From here requestTimestamp is at 3508, transferStatus at 3512, the seven numbers at 3516 to
  // 3543 and the two 16-bit indexes at 3544 and 3546.
  w.at(3508);
  w.u32(&r.requestTimestamp);
  w.s32(&r.transferStatus);
  for (uint32_t* n :
       {&r.totalDataMessagesReceived, &r.totalDataBytesReceived, &r.totalDataBytesWritten,
        &r.totalInputBytesProcessed, &r.eofPosition, &r.lastCompletedMsgNumber, &r.serverFlags}) {
    w.u32(n);
  }
  w.s16(&r.transactionIndex);
  w.s16(&r.restartRecordIndex);
  w.u32(&r.fileSpecs.fileSystem);
  w.u32(&r.fileSpecs.maxRecordLength);
  w.u32(&r.fileSpecs.keyOffset);
  w.u32(&r.fileSpecs.keyLength);
  w.bytes(r.fileSpecs.reserved, sizeof r.fileSpecs.reserved);
  w.u32(&r.codepage);
  w.u32(&r.extendedParameters.flags);
  w.u32(&r.extendedParameters.checkpointInterval);
  walkVSAM(w, r.vsamAllocParms);
}

}  // namespace

// out must have room for WUB_TRANSFER_RECORD_SIZE bytes. recordType and recordLength are written
// as they stand in record, so the caller has to set them or decoding will refuse the result.
void WUB_EncodeTransferRecord(const WUB_TransferRecord& record, uint8_t* out) {
  std::memset(out, 0, WUB_TRANSFER_RECORD_SIZE);
  // The walk takes pointers it could write through, so it gets a copy and the const record stays
  // as it is.
  WUB_TransferRecord copy = record;
  RecordWalk walk(out, true);
  walkRecord(walk, copy);
}

// The size must match exactly; a shorter or longer record is refused before a byte is read. On
// failure *record is left unchanged.
WUB_Status WUB_DecodeTransferRecord(const uint8_t* data, size_t size, WUB_TransferRecord* record) {
  if (data == nullptr || size != WUB_TRANSFER_RECORD_SIZE) return WUB_InvalidMsgFormat;
  uint8_t copy[WUB_TRANSFER_RECORD_SIZE];
  std::memcpy(copy, data, size);
  WUB_TransferRecord read{};
  RecordWalk walk(copy, false);
  walkRecord(walk, read);
  if (!walk.ok() || read.recordType != WUB_TRANSFER_RECORD_TYPE ||
      read.recordLength != WUB_TRANSFER_RECORD_SIZE) {
    return WUB_InvalidMsgFormat;
  }
  *record = read;
  return WUB_Success;
}
