// The descriptor extensions behind a file descriptor, the rebuilding of a
// receiver from its stored record, and the data-set operations (inactive
// for hierarchical files).
#include <cstring>

#include "wub_ft_server.h"
#include "wub_ldap_parameters.h"
#include "wub_memory.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

// *cursor must not lie beyond end, since the space left is their difference turned into a size_t.
// It moves on only after a good translation, so a missing or refused extension leaves it where it
// was. This part has to be stored before the extended parameters and the VSAM part: both look for
// their own flag in the extendedFileDescriptor filled here.
void WUB_VelaFTServer::storeExtendedFileDescriptor(const WUB_Hdr* hdr, uint8_t** cursor,
                                                   const uint8_t* end) {
  RAS1_DEFINE_FUNCTION(trace);
  if (!(transfer().fileDescriptor.flags & WUB_FD_EXTENDED)) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "No Extended Info");
    return;
  }
  WUB_Status status = translateInputExtendedFileDescriptorMsg(
      hdr, *cursor, static_cast<size_t>(end - *cursor), &transfer().extendedFileDescriptor);
  if (status != WUB_Success) {
    setServerStatus(setError(status, __FILE__, "storeExtendedFileDescriptor", __LINE__));
    return;
  }
  traceExtendedFileDescriptor(transfer().extendedFileDescriptor);
  *cursor += WUB_EXTENDED_FILE_DESCRIPTOR_SIZE;
}

// checkpointInterval is never 0 on return: a part that was not announced, a failed translation and
// a received 0 all give 1.
void WUB_VelaFTServer::storeExtendedParameters(const WUB_Hdr* hdr, uint8_t** cursor,
                                               const uint8_t* end) {
  RAS1_DEFINE_FUNCTION(trace);
  // Both flags are needed: without WUB_FD_EXTENDED no extended descriptor was read from this
  // message, so its flags say nothing about what lies at the cursor.
  const bool announced = (transfer().fileDescriptor.flags & WUB_FD_EXTENDED) &&
                         (transfer().extendedFileDescriptor.flags & WUB_EFD_EXTENDED_PARMS);
  if (!announced) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
      RAS1_Printf(&trace, __LINE__, "No Extended Parameters");
    }
    transfer().extendedParameters.checkpointInterval = 1;
    return;
  }
  WUB_Status status = translateInputExtendedParametersMsg(
      hdr, *cursor, static_cast<size_t>(end - *cursor), &transfer().extendedParameters);
  if (status != WUB_Success) {
    transfer().extendedParameters.checkpointInterval = 1;
    setServerStatus(setError(status, __FILE__, "storeExtendedParameters", __LINE__));
    return;
  }
  if (transfer().extendedParameters.checkpointInterval == 0) {
    transfer().extendedParameters.checkpointInterval = 1;
  }
  if (transfer().extendedParameters.checkpointInterval != 1) {
    consoleMessage("Checkpoint interval set to %d\n",
                   static_cast<int>(transfer().extendedParameters.checkpointInterval));
  }
  *cursor += WUB_EXTENDED_PARAMETERS_SIZE;
}

// Works like storeExtendedParameters but has no default to fill in: when the part is not
// announced, vsamAllocParms and the cursor stay as they were.
void WUB_VelaFTServer::storeVSAMAllocParameters(const WUB_Hdr* hdr, uint8_t** cursor,
                                                const uint8_t* end) {
  RAS1_DEFINE_FUNCTION(trace);
  const bool announced = (transfer().fileDescriptor.flags & WUB_FD_EXTENDED) &&
                         (transfer().extendedFileDescriptor.flags & WUB_EFD_VSAM_PARMS);
  if (!announced) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "No VSAM Parameters");
    return;
  }
  WUB_Status status = translateInputVSAMParametersMsg(
      hdr, *cursor, static_cast<size_t>(end - *cursor), &transfer().vsamAllocParms);
  if (status != WUB_Success) {
    setServerStatus(setError(status, __FILE__, "storeVSAMAllocParameters", __LINE__));
    return;
  }
  // The dump shows the bytes as received, so it has to come before the cursor moves past them.
  if (RAS1_Level(&trace) & WUB_TRACE_DUMP) {
    RAS1_Printf(&trace, __LINE__, "WUB_VSAMAllocParmsMsg");
    RAS1_Dump(&trace, __LINE__, *cursor, WUB_VSAM_PARMS_SIZE, "WUB_VSAMAllocParmsMsg");
  }
  traceVSAMAllocParms(transfer().vsamAllocParms);
  *cursor += WUB_VSAM_PARMS_SIZE;
}

// The returned status is bad only when the record cannot be decoded. Other trouble, such as a path
// that fails or a file that must be sent again, shows in response_.status, so a caller has to look
// at both.
WUB_Status WUB_VelaFTServer::setupRestartRequest(const uint8_t* storedRecord, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  // Decoded into a local first, so a refused record changes the statuses but not the rest of
  // transfer().
  WUB_TransferRecord restored{};
  WUB_Status status = WUB_DecodeTransferRecord(storedRecord, size, &restored);
  if (status != WUB_Success) {
    response_.status = setError(status, __FILE__, "setupRestartRequest", __LINE__, 0, 0, nullptr,
                                "stored transfer record");
    transfer().transferStatus = response_.status;
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  transfer() = restored;
  transfer().fileDescriptor.debugFlags = 0;
  // The stored record has no room for the source's permission bits: a file
  // made anew after a restart is owner-only.
  transfer().extendedParameters.flags &= ~WUB_EP_SOURCE_MODE;
  restartRecord_ = transfer().restartRecordIndex;
  // The transfer goes on after the last completed message: with lastCompletedMsgNumber 41 the
  // restart datagram is 42.
  restartDatagram_ = static_cast<uint16_t>(transfer().lastCompletedMsgNumber + 1);
  restartAppendPosition_ = transfer().eofPosition;
  traceRecoveryRecord();
  transfer().serverFlags |= WUB_SRV_RESTARTED;
  // Stored before the file's request came: under the datagram storage's TID.
  recordWithStorage_ = transfer().requestTID[0] == 0 && keepsDatagrams();
  // The answer starts from the stored status, so a transfer that had already ended reports its old
  // result again.
  response_.status = transfer().transferStatus;
  // A finished file of a transactional set still waits for its rename, and
  // a whole one whose rename had begun is not written again: the stop came
  // before the rename (the temporary file is there) or after it.
  const bool placing = transfer().serverFlags & WUB_SRV_PLACING;
  if (transfer().transferStatus == WUB_FileTransferComplete || placing) {
    makeFileObjects();
    const WUB_Status pathStatus = setupPath();
    lookedAt_.reset();  // nothing is opened here
    if (pathStatus != WUB_Success) {
      response_.status = getStatus();
    } else if (placing) {
      WUBFILESTATS stats{};
      // A temporary file that is still there means the rename is yet to be done, even if a target
      // exists too. Only when it is gone and the target exists is placedBeforeStop_ set.
      const bool written =
          WUB_File::queryFileStats(names().temporaryFilename.c_str(), &stats) == WUB_Success;
      placedBeforeStop_ =
          !written && WUB_File::queryFileStats(qualifiedBuffer(), &stats) == WUB_Success;
      // Neither the written file nor its target: what came went with the
      // folder, the sender sends the file again.
      if (!written && !placedBeforeStop_ && response_.status == WUB_Success) {
        // The result of setError is dropped: the answer has to be WUB_ServerResendRequest, not the
        // seek error.
        setError(WUB_FileSeekError, __FILE__, "setupRestartRequest", __LINE__, 0, 0,
                 qualifiedBuffer(), "the file written before the stop is gone");
        response_.status = WUB_ServerResendRequest;
      }
    }
  }
  // A file being placed is already whole, so its output is not opened for writing again. For a
  // completed one initRestartRequest returns at once.
  status = placing ? WUB_Success : initRestartRequest();
  consoleMessage("Server Restarted for \"%s\"- at datagram #%d, record #%d\n",
                 transfer().fileDescriptor.targetFilename,
                 static_cast<int>(transfer().lastCompletedMsgNumber),
                 static_cast<int>(transfer().restartRecordIndex));
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Returns WUB_Success on every path; the outcome is in response_.status. Each preparing step runs
// only while that status is still WUB_Success, so a failure recorded there holds back the later
// steps and the open.
WUB_Status WUB_VelaFTServer::initRestartRequest() {
  RAS1_DEFINE_FUNCTION(trace);
  if (transfer().transferStatus != WUB_Success) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  makeFileObjects();
  if (response_.status == WUB_Success) setServerStatus(verifyVSAMDataset());
  if (response_.status == WUB_Success) setServerStatus(setupPath());
  if (response_.status == WUB_Success) setServerStatus(setupPDSAppend());
  // A record stored before the file's request came touches the output only
  // once a message of the file comes: one that outlived its file (no
  // message follows) neither cuts a target back nor leaves an empty
  // temporary beside it.
  if (recordWithStorage_) {
    openWhenMessageComes_ = true;
    lookedAt_.reset();
  } else {
    openRestoredOutput();
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

// Called at once by initRestartRequest unless the record was stored before the file's request;
// then openWhenMessageComes_ marks the open as pending. The flag is cleared first, so the open no
// longer counts as pending even if it fails.
void WUB_VelaFTServer::openRestoredOutput() {
  openWhenMessageComes_ = false;
  if (response_.status == WUB_Success) {
    WUB_Status opened = openFile();
    // A seek error becomes a request to send the file again, not a failure of the transfer.
    if (opened == WUB_FileSeekError) response_.status = WUB_ServerResendRequest;
  }
  lookedAt_.reset();
  if (response_.status == WUB_Success) setServerStatus(copyTempMember());
}

// With 3000 bytes written, a fileSize of 3000 gives WUB_Success, a fileSize of 4000 with a
// dataLength of 1000 gives WUB_SkipDatagram, and a fileSize of 5000 with that dataLength gives
// WUB_RestartValidationError.
WUB_Status WUB_VelaFTServer::verifyRestartDatagram(uint32_t fileSize, uint32_t dataLength) {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "fileSize %u dataLength %u totalDataBytesWritten %u", fileSize,
                dataLength, transfer().totalDataBytesWritten);
  }
  if (fileSize == transfer().totalDataBytesWritten)
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  // The sum is taken in 64 bits: in 32 bits 4294967295 + 2 would wrap to 1 and could match a small
  // fileSize.
  if (static_cast<uint64_t>(dataLength) + transfer().totalDataBytesWritten == fileSize) {
    return WUB_TraceExit(&trace, __LINE__, WUB_SkipDatagram);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_RestartValidationError);
}

WUB_Status WUB_VelaFTServer::verifyVSAMDataset() {
  // No VSAM output exists for hierarchical files.
  return WUB_Success;
}

// Fills the gaps in the request's allocation values from allocDefaults_; a value the request
// brought is kept. Without defaults nothing is done, and WUB_SRV_ALLOC_PARMS is not set here
// either.
WUB_Status WUB_VelaFTServer::mergeAllocParms() {
  RAS1_DEFINE_FUNCTION(trace);
  if (allocDefaults_ == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  WUB_OS390AllocParms& a = transfer().extendedFileDescriptor.os390Parms;
  const WUB_OS390AllocParms& d = *allocDefaults_;
  const bool detail = RAS1_Level(&trace) & WUB_TRACE_DETAIL;
  // This comes before the defaults are merged, so only directory blocks from the request itself
  // imply "PO", and that choice then wins over a default allocDsOrg.
  if (a.allocDsOrg[0] == '\0' && a.allocDirBlocks != 0) {
    std::strcpy(a.allocDsOrg, "PO");
    if (detail) RAS1_Printf(&trace, __LINE__, "Dirblocks PO default");
  }
  // Zero counts as not given, so a request cannot ask for 0 where the default is another number.
  auto number = [&](const char* name, auto& value, auto dflt) {
    if (value == 0 && dflt != 0) {
      value = dflt;
      if (detail) RAS1_Printf(&trace, __LINE__, "%s set to %d", name, static_cast<int>(value));
    }
  };
  auto text = [&](const char* name, char* value, const char* dflt, size_t width) {
    if (value[0] == '\0' && dflt[0] != '\0') {
      WUBCopyText(value, width, dflt);
      if (detail) RAS1_Printf(&trace, __LINE__, "%s set to %s", name, value);
    }
  };
  number("allocPrimary", a.allocPrimary, d.allocPrimary);
  number("allocDirBlocks", a.allocDirBlocks, d.allocDirBlocks);
  number("allocBlocksize", a.allocBlocksize, d.allocBlocksize);
  number("allocLrecl", a.allocLrecl, d.allocLrecl);
  text("allocRecordFormat", a.allocRecordFormat, d.allocRecordFormat, sizeof a.allocRecordFormat);
  text("allocDASDUnit", a.allocDASDUnit, d.allocDASDUnit, sizeof a.allocDASDUnit);
  text("allocDsOrg", a.allocDsOrg, d.allocDsOrg, sizeof a.allocDsOrg);
  text("allocVolumeSerial", a.allocVolumeSerial, d.allocVolumeSerial, sizeof a.allocVolumeSerial);
  // A default secondary amount is taken only when the request names no space unit or the same one
  // as the defaults. If the request says "CYL" and the defaults say "TRK" with 5 secondary,
  // allocSecondary stays 0 and is not read as 5 cylinders.
  const bool defaultUnit =
      std::strcmp(a.allocSpaceUnit, d.allocSpaceUnit) == 0 || a.allocSpaceUnit[0] == '\0';
  text("allocSpaceUnit", a.allocSpaceUnit, d.allocSpaceUnit, sizeof a.allocSpaceUnit);
  text("allocMgmtClass", a.allocMgmtClass, d.allocMgmtClass, sizeof a.allocMgmtClass);
  text("allocStorageClass", a.allocStorageClass, d.allocStorageClass, sizeof a.allocStorageClass);
  if (defaultUnit) number("allocSecondary", a.allocSecondary, d.allocSecondary);
  // Looks at the merged values, so the flag is set whether a value came from the request or from
  // the defaults.
  const bool any = a.allocPrimary || a.allocSecondary || a.allocDirBlocks || a.allocBlocksize ||
                   a.allocLrecl || a.allocRecordFormat[0] || a.allocDASDUnit[0] ||
                   a.allocDsOrg[0] || a.allocVolumeSerial[0] || a.allocSpaceUnit[0] ||
                   a.allocMgmtClass[0] || a.allocStorageClass[0];
  if (any) transfer().serverFlags |= WUB_SRV_ALLOC_PARMS;
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
