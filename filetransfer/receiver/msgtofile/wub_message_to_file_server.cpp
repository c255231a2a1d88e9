/*
 * Appends received messages to an output file and stores a checkpoint after each one written, so
 * that a restart can go on in the same file. setupRequest() comes first: it reads the parameters,
 * takes over a fitting checkpoint and reopens a file that was still in progress. processDatagram()
 * then opens a file when none is begun, writes and syncs the data, stores the checkpoint, finishes
 * the message and closes the file when its rule is met. checkpoint_ holds the state that survives
 * a restart, while the working flags and the running byte total live in the transfer record and
 * are copied into it. A currentMessageCount of zero means that the next message begins a new file.
 */
#include "wub_message_to_file_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "oslayer/ascii_text.h"
#include "saq/ras1.h"
#include "wub_folder_syncs.h"
#include "wub_ldap_parameters.h"
#include "wub_parameters.h"
#include "wub_path.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// Copies a text with its NUL into a fixed field. A text of width characters or more is refused and
// the field keeps its old content, so nothing is ever stored cut short: a 261-byte field takes at
// most 260 characters. Null counts as an empty text.
bool copyBounded(char* to, size_t width, const char* from) {
  if (!from) from = "";
  const size_t length = std::strlen(from);
  if (length >= width) return false;
  std::memcpy(to, from, length + 1);
  return true;
}

// Tells a message id that was never filled in from a real one; see verifyRestartMessage().
bool allZero(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (bytes[i]) return false;
  return true;
}

}  // namespace

WUB_MessageToFileServer::WUB_MessageToFileServer(WUB_PluginBase* plugin,
                                                 WUB_LDAPParameters* parameters)
    : WUB_VelaFTServer(plugin, nullptr), parameters_(parameters) {
  checkpoint_.version = WUB_RECOVERY_VERSION;
  checkpoint_.recordType = WUB_M2F_CHECKPOINT_TYPE;
  checkpoint_.recordLength = WUB_M2F_CHECKPOINT_SIZE;
  // The output is the connector's own configured file, written in place.
  writeUnderTemporaryName_ = false;
  makeCheckpointTID();
}

WUB_MessageToFileServer::~WUB_MessageToFileServer() {
  // Destroyed off the plug-in's thread: the file is closed, and the stored
  // checkpoint keeps its count so that the next start appends to it.
  if (file_) file_->closeFile();
  fileOpen_ = false;
}

// Two message-to-file plug-ins of one connector keep their checkpoints
// apart: the TID is made from the plug-in's business service.
void WUB_MessageToFileServer::makeCheckpointTID() {
  // The same service name must give the same TID at every start, since loadCheckpoint() finds the
  // stored record by it. A missing name is hashed like an empty one.
  const char* service = parameters_->text("BusinessServiceName");
  uint64_t hash = 14695981039346656037ull;
  for (const char* c = service ? service : ""; *c; ++c) {
    hash ^= static_cast<uint8_t>(*c);
    hash *= 1099511628211ull;
  }
  // Eight fixed characters and sixteen hex digits make 24, and the 25th byte is the NUL that
  // snprintf needs. The copy below takes only the 24 bytes of the TID.
  char text[25];
  std::snprintf(text, sizeof text, "M2FCKPT0%016llX", static_cast<unsigned long long>(hash));
  std::memcpy(checkpointTID_, text, sizeof checkpointTID_);
}

const char* WUB_MessageToFileServer::qualifiedName() const { return qualifiedBuffer(); }

// A reference into the transfer record, so changes take effect there at once.
// checkpoint_.serverFlags is only a copy, refreshed in setupRequest() and checkpointTransfer().
uint32_t& WUB_MessageToFileServer::flags() { return transfer().serverFlags; }

// Makes filename the current output: puts it into the transfer record and joins it with the target
// path into the qualified name that the size queries, truncate and the console messages use. It
// must run again whenever constructedFilename changes, or those would work on the previous file.
WUB_Status WUB_MessageToFileServer::resolveOutputName(const char* filename) {
  WUB_TransferRecord& record = transfer();
  if (!copyBounded(record.fileDescriptor.targetFilename,
                   sizeof record.fileDescriptor.targetFilename, filename))
    return setError(WUB_LDAPParameterLengthError, __FILE__, __func__, __LINE__, 0, 0, filename);
  checkpoint_.fileSystem = WUB_FS_HIERARCHICAL;
  record.fileSpecs.fileSystem = WUB_FS_HIERARCHICAL;
  std::string qualified;
  WUB_Status status =
      WUB_Path::buildQualifiedFilename(filename, checkpoint_.targetPath, &qualified, 0);
  // A name of exactly WUB_QUALIFIED_NAME_SIZE characters is refused as well, because the copy
  // below needs one more byte for the NUL.
  if (status != WUB_Success || qualified.size() >= WUB_QUALIFIED_NAME_SIZE)
    return setError(status != WUB_Success ? status : WUB_InvalidPath, __FILE__, __func__, __LINE__,
                    0, 0, filename);
  std::memcpy(qualifiedBuffer(), qualified.c_str(), qualified.size() + 1);
  return WUB_Success;
}

// The order of the steps matters. The parameters are loaded before the checkpoint, which is read
// under pluginKey_, and they are validated before setupFile(), which looks at the transfer mode.
// Any failure is returned at once and leaves the later steps undone.
WUB_Status WUB_MessageToFileServer::setupRequest() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_TransferRecord& record = transfer();
  const char* filename = parameters_->text("Filename");
  const char* path = parameters_->text("Path");
  // Without a name every message would go to the folder itself.
  if (!filename || !*filename)
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(WUB_ParameterValueMissing, __FILE__, __func__, __LINE__, 0, 0, "Filename"));
  if (!copyBounded(checkpoint_.targetFilename, sizeof checkpoint_.targetFilename, filename))
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(WUB_LDAPParameterLengthError, __FILE__, __func__, __LINE__, 0, 0, "Filename"));
  if (!copyBounded(checkpoint_.targetPath, sizeof checkpoint_.targetPath, path))
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(WUB_LDAPParameterLengthError, __FILE__, __func__, __LINE__, 0, 0, "Path"));
  // Until a counter is put in, the constructed name is the configured one, '#' run included. For a
  // name without a run it stays that way, and takeOver() relies on this when it compares the two
  // stored names.
  std::memcpy(checkpoint_.constructedFilename, checkpoint_.targetFilename,
              sizeof checkpoint_.targetFilename);
  WUB_Status status = resolveOutputName(checkpoint_.constructedFilename);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  try {
    file_ = std::make_unique<WUB_File>(reinterpret_cast<char*>(ioBuffer_), ioBufferLength_);
    path_ = std::make_unique<WUB_Path>();
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(&trace, __LINE__,
                         setServerStatus(setError(WUB_NoMemory, __FILE__, __func__, __LINE__, 0, 0,
                                                  "Unable to Allocate Storage")));
  }
  loadLDAPParms();
  copyBounded(record.fileDescriptor.targetPath, sizeof record.fileDescriptor.targetPath,
              checkpoint_.targetPath);
  names().effectivePath = checkpoint_.targetPath;
  hasEffectivePath_ = true;
  // The '#' run is known before the checkpoint is compared with it.
  status = parseFilename();
  if (status == WUB_Success) status = loadCheckpoint();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  writeHeader_ = WUB_Hdr{};
  writeHeader_.version = WUB_MSG_VERSION;
  writeHeader_.msgType = 0;
  // The local representation: the data is written as it came.
  writeHeader_.drep = WUB_LocalDrep;
  status = validateParameters();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  if (flags() & WUB_M2F_APPEND_RESTART) checkRestartFile();
  // Tested a second time because checkRestartFile() may just have dropped the restart. The file
  // has to be opened here: the count taken over is not zero, so processDatagram() will not open
  // one.
  if (flags() & WUB_M2F_APPEND_RESTART) {
    status = setupFile();
    if (status == WUB_Success) status = openOutput();
    if (status == WUB_Success) WUB_File::queryFileStats(qualifiedBuffer(), &record.fileStats);
    if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  }
  checkpoint_.serverFlags = flags();
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

// An append restart cuts its file back to the checkpoint's size: a file
// shorter than that (its last bytes never reached the disk) would gain a run
// of zeros instead. Such a file, like one taken away, is left as it is and
// the next message begins the next file.
void WUB_MessageToFileServer::checkRestartFile() {
  RAS1_DEFINE_FUNCTION(trace);
  WUBFILESTATS stats{};
  if (WUB_File::queryFileStats(qualifiedBuffer(), &stats) != WUB_Success) {
    consoleMessage("Message-To-File file \"%s\" is gone, next file begun\n", qualifiedBuffer());
  } else if (stats.filesize < checkpoint_.totalDataBytesWritten) {
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR)
      RAS1_Printf(&trace, __LINE__, "\"%s\" size %u below checkpoint size %u", qualifiedBuffer(),
                  stats.filesize, checkpoint_.totalDataBytesWritten);
    consoleMessage(
        "Message-To-File file \"%s\" holds %u bytes, checkpoint %u bytes, next file begun\n",
        qualifiedBuffer(), stats.filesize, checkpoint_.totalDataBytesWritten);
  } else {
    return;
  }
  flags() &= ~(WUB_M2F_APPEND_RESTART | WUB_M2F_VERIFY_RESTART);
  // With the count at zero the next message constructs a name and opens a file. filenameCounter is
  // left alone: it was already moved past the lost file when that file was begun, so a numbered
  // name goes on with the next number.
  checkpoint_.currentMessageCount = 0;
  checkpoint_.totalDataBytesWritten = 0;
  transfer().totalDataBytesWritten = 0;
  restartAppendPosition_ = 0;
}

WUB_Status WUB_MessageToFileServer::loadLDAPParms() {
  const char* method = parameters_->text("EndOfFileMethod");
  // Keeps a missing parameter apart from an empty one: validateParameters() takes Count for the
  // first and refuses the second as an invalid method.
  haveEndOfFileMethod_ = method != nullptr;
  endOfFileMethodText_ = method ? method : "";
  const char* mode = parameters_->text("TransferMode");
  transferModeText_ = mode ? mode : "";
  endOfFileCount_ = parameters_->endOfFileCount();
  pluginKey_ = parameters_->pluginKey();
  // Points into the parameters object, one reason why the parameters must outlive the server.
  allocDefaults_ = &parameters_->os390Parms();
  return WUB_Success;
}

// Turns the loaded texts into the end-of-file rule and the transfer flags, and starts the timer of
// the Time rule. Method names are compared without regard to case.
WUB_Status WUB_MessageToFileServer::validateParameters() {
  if (!haveEndOfFileMethod_) {
    consoleMessage("Defaulting to \"Count\" EndOfFile Method\n");
    endOfFileMethod_ = WUB_EOF_COUNT;
  } else if (osl::asciiCaseCompare(endOfFileMethodText_.c_str(), "Count") == 0) {
    endOfFileMethod_ = WUB_EOF_COUNT;
  } else if (osl::asciiCaseCompare(endOfFileMethodText_.c_str(), "Time") == 0) {
    endOfFileMethod_ = WUB_EOF_TIME;
  } else if (osl::asciiCaseCompare(endOfFileMethodText_.c_str(), "NullMessage") == 0) {
    endOfFileMethod_ = WUB_EOF_NULL_MESSAGE;
  } else {
    return setError(WUB_InvalidEOFMethod, __FILE__, __func__, __LINE__, 0, 0,
                    endOfFileMethodText_.c_str());
  }
  // NullMessage needs no count, so its value is not looked at. The upper bound for Time keeps the
  // conversion to seconds within 32 signed bits: the largest count allowed is 35,791,394 minutes,
  // which makes 2,147,483,640 seconds.
  if (endOfFileMethod_ != WUB_EOF_NULL_MESSAGE &&
      (endOfFileCount_ <= 0 ||
       (endOfFileMethod_ == WUB_EOF_TIME && endOfFileCount_ > INT32_MAX / 60)))
    return setError(WUB_InvalidEOFCount, __FILE__, __func__, __LINE__, 0, 0, "EndOfFileCount");
  if (endOfFileMethod_ == WUB_EOF_TIME) {
    endOfFileTimeout_ = static_cast<uint32_t>(endOfFileCount_) * 60;
    setupRequestTimeout(&endOfFileTimer_, endOfFileTimeout_);
  }
  // Without a TransferMode the descriptor's flags stay as they are, and setupFile() decides
  // between text and binary from them.
  if (transferModeText_.empty()) return WUB_Success;
  WUB_Status status = WUB_Parameters::validateTransferMode(transferModeText_.c_str(),
                                                           &transfer().fileDescriptor.flags);
  if (status != WUB_Success)
    return setError(status, __FILE__, __func__, __LINE__, 0, 0, transferModeText_.c_str());
  return WUB_Success;
}

WUB_Status WUB_MessageToFileServer::parseFilename() {
  WUB_Status status = filename_.parse(checkpoint_.targetFilename);
  if (status != WUB_Success)
    return setError(status, __FILE__, __func__, __LINE__, 0, 0, checkpoint_.targetFilename,
                    "a '#' run of more than 9 characters");
  return WUB_Success;
}

// Gives the next file its number. A name without a '#' run returns at once and keeps the output
// name that setupRequest() resolved, so every file goes to the same name.
WUB_Status WUB_MessageToFileServer::constructFilename() {
  if (!filename_.counted()) return WUB_Success;
  const std::string name = filename_.construct(checkpoint_.filenameCounter);
  if (!copyBounded(checkpoint_.constructedFilename, sizeof checkpoint_.constructedFilename,
                   name.c_str()))
    return setError(WUB_LDAPParameterLengthError, __FILE__, __func__, __LINE__, 0, 0, name.c_str());
  // The counter moves as soon as its value is used, so a checkpoint holds the number of the next
  // file, not of the current one: while "out007.dat" is being written, filenameCounter is 8.
  // takeOver() counts back by one for this reason.
  incrementFileCounter();
  return resolveOutputName(checkpoint_.constructedFilename);
}

void WUB_MessageToFileServer::incrementFileCounter() {
  RAS1_DEFINE_FUNCTION(trace);
  checkpoint_.filenameCounter = filename_.next(checkpoint_.filenameCounter);
  // The counter starts at 1 and is raised before this test, so a 1 here can only mean that it has
  // passed its limit.
  if (checkpoint_.filenameCounter == 1 && (RAS1_Level(&trace) & WUB_TRACE_DETAIL))
    RAS1_Printf(&trace, __LINE__, "\"%s\" Filename counter reset to 1", checkpoint_.targetFilename);
}

// Chooses the open and data options for the next openOutput(), from the transfer mode and the
// restart flag. It must run before writeDataLength(), which reads dataOptions_.
WUB_Status WUB_MessageToFileServer::setupFile() {
  RAS1_DEFINE_FUNCTION(trace);
  const bool text = transfer().fileDescriptor.flags & WUB_FD_TEXT_MODE;
  if (!text) {
    openOptions_ = WUB_OPEN_WRITE_STREAM;
    dataOptions_ = WUB_DATA_BINARY;
  } else {
    openOptions_ = WUB_OPEN_WRITE_RECORDS;
    dataOptions_ = WUB_DATA_TEXT;
    // Looked at in text mode only: binary data is never given a newline.
    if (parameters_->flags() & WUB_LDAP_ADD_NEWLINE) {
      dataOptions_ |= WUB_DATA_ADD_NEWLINE;
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
        RAS1_Printf(&trace, __LINE__, "Set add newline flag");
    }
  }
  if (flags() & WUB_M2F_APPEND_RESTART) {
    openOptions_ = text ? WUB_OPEN_APPEND_POSITION : WUB_OPEN_UPDATE;
    // The position comes from the checkpoint and not from the file's size, since the file may hold
    // bytes that no checkpoint counted.
    restartAppendPosition_ = checkpoint_.totalDataBytesWritten;
    consoleMessage("Appending restart to file at position %u\n",
                   static_cast<unsigned>(restartAppendPosition_));
  }
  return WUB_Success;
}

WUB_Status WUB_MessageToFileServer::openOutput() {
  RAS1_DEFINE_FUNCTION(trace);
  if (!file_) return WUB_TraceExit(&trace, __LINE__, WUB_FileHandleError);
  if (flags() & WUB_M2F_APPEND_RESTART) {
    // Bytes past the checkpoint belong to a message whose checkpoint was
    // not stored: it comes again and is written again, so none is doubled.
    WUBFILESTATS stats{};
    // With 300 bytes in the checkpoint and 450 in the file, the last 150 are cut off before the
    // file is opened at position 300. A file of exactly 300 bytes is left untouched.
    if (WUB_File::queryFileStats(qualifiedBuffer(), &stats) == WUB_Success &&
        stats.filesize > checkpoint_.totalDataBytesWritten)
      if (::truncate(qualifiedBuffer(), checkpoint_.totalDataBytesWritten) != 0)
        return WUB_TraceExit(&trace, __LINE__,
                             setError(WUB_FileIOError, __FILE__, __func__, __LINE__, 0, 0,
                                      qualifiedBuffer(), nullptr, "truncate", errno));
  }
  WUB_Status status = file_->openFile(checkpoint_.constructedFilename, checkpoint_.targetPath,
                                      openOptions_, dataOptions_, restartAppendPosition_);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, setError(*file_));
  fileOpen_ = true;
  // A new file's name is on the disk before any checkpoint counts its bytes.
  if (!(flags() & WUB_M2F_APPEND_RESTART)) status = syncFolder();
  // Reached with an open file whose folder could not be synced. It is closed again so that
  // fileOpen_ stays true to the file and the message is reported as failed instead of being
  // written.
  if (status != WUB_Success) {
    file_->closeFile();
    fileOpen_ = false;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_MessageToFileServer::syncFolder() {
  std::string folder = ".";
  WUB_Path::stripFilename(qualifiedBuffer(), &folder, nullptr, 0);
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return folderSyncFailed(errno);
  WUB_FolderSyncs folders;
  folders.keep(dirFd, this);
  const int error = folders.syncAll(nullptr);
  return error == 0 ? WUB_Success : folderSyncFailed(error);
}

// Counts the newline that text mode may add: with the option on, "abc" takes 4 bytes, "abc" with
// its own newline also 4, and an empty message 1. The test for zero length comes first because
// data[length - 1] would otherwise read before the buffer.
uint32_t WUB_MessageToFileServer::writeDataLength(const uint8_t* data, uint32_t length) const {
  if ((dataOptions_ & WUB_DATA_ADD_NEWLINE) && (length == 0 || data[length - 1] != '\n'))
    return length + 1;
  return length;
}

// The request flag is set only around this call. It makes finishMessage() send the data back as
// the response, where a datagram has its TID processed instead.
WUB_Status WUB_MessageToFileServer::processRequest(const uint8_t* tid, uint8_t* data,
                                                   uint32_t length) {
  flags() |= WUB_M2F_REQUEST;
  WUB_Status status = processDatagram(tid, data, length);
  flags() &= ~WUB_M2F_REQUEST;
  return status;
}

WUB_Status WUB_MessageToFileServer::processCompletionResponse(const uint8_t* /*data*/) {
  return WUB_Success;
}

WUB_Status WUB_MessageToFileServer::processDatagram(const uint8_t* tid, uint8_t* data,
                                                    uint32_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  // Opens the way for this message's single finishMessage(), which does nothing once the flag is
  // set.
  flags() &= ~WUB_M2F_FINISHED;
  // Comes before the count is tested: if the time has run out, endFile() sets the count to zero
  // and this message becomes the first of a new file instead of the last of the old one.
  processExpiredRequest();
  WUB_Status status = WUB_Success;
  // After an append restart the count is not zero and setupRequest() has opened the file already,
  // so this step is passed over.
  if (checkpoint_.currentMessageCount == 0) {
    status = constructFilename();
    if (status == WUB_Success) status = setupFile();
    if (status == WUB_Success) status = openOutput();
    if (status == WUB_Success)
      consoleMessage("Begin Message-To-File Processing for \"%s\"\n", qualifiedBuffer());
  }
  if (status == WUB_Success) {
    const uint32_t dataLength = writeDataLength(data, length);
    // Only the first message after a restart can be one that is already in the file, so the flag
    // is dropped after one check, whatever its result.
    if (flags() & WUB_M2F_VERIFY_RESTART) {
      status = verifyRestartMessage(tid, dataLength);
      flags() &= ~WUB_M2F_VERIFY_RESTART;
    }
    // Must follow the check above, which compares the incoming TID with the one from the stored
    // checkpoint. It must also come before the write, so that the checkpoint stored afterwards
    // names the message it counts.
    std::memcpy(checkpoint_.currentDatagramTID, tid, sizeof checkpoint_.currentDatagramTID);
    checkpoint_.currentMessageDataLength = dataLength;
  }
  if (status == WUB_SkipDatagram) {
    // Already in the file: finished without being written again.
    return WUB_TraceExit(&trace, __LINE__, finishMessage(tid, data, length));
  }
  if (status != WUB_Success) {
    handleError(tid, status);
    return WUB_TraceExit(&trace, __LINE__, finishMessage(tid, data, length));
  }
  // The state before the write, from which forgetMessage() takes the counts back if the write, the
  // sync or the checkpoint fails.
  const WUB_M2FCheckpoint counted = checkpoint_;
  status = writeFile(&writeHeader_, data, length);
  // The checkpoint counts the message's bytes: they are on the disk first,
  // or a crash leaves them counted, committed and gone.
  if (status == WUB_Success && file_->syncFile() != WUB_Success) status = setError(*file_);
  if (status == WUB_Success) {
    ++checkpoint_.currentMessageCount;
    ++checkpoint_.totalMessageCount;
    // The transfer record carries the running total. It is copied only after a successful sync, so
    // the checkpoint does not count bytes that may still be lost.
    checkpoint_.totalDataBytesWritten = transfer().totalDataBytesWritten;
    status = checkpointTransfer();
  }
  if (status != WUB_Success) {
    // The rejected message comes again: the file and its counts go back to
    // what the last checkpoint counted, so it is not written twice.
    forgetMessage(counted);
    handleError(tid, status);
    return WUB_TraceExit(&trace, __LINE__, finishMessage(tid, data, length));
  }
  // The message is in the file: an answer the plug-in could not send is
  // its failure, reported there, and the file is still closed on time.
  const WUB_Status finished = finishMessage(tid, data, length);
  // With an EndOfFileCount of 3 the third message brings the count to 3 and closes the file, and
  // endFile() sets it back to zero. Under NullMessage the empty message has itself been written
  // and counted by now. The Time rule has no test here, because processExpiredRequest() applies
  // it.
  if ((endOfFileMethod_ == WUB_EOF_COUNT &&
       checkpoint_.currentMessageCount == static_cast<uint32_t>(endOfFileCount_)) ||
      (endOfFileMethod_ == WUB_EOF_NULL_MESSAGE && length == 0))
    status = endFile();
  return WUB_TraceExit(&trace, __LINE__, status != WUB_Success ? status : finished);
}

// Both byte totals go back together, since the one in the transfer record is copied into the
// checkpoint after the next write. If 200 bytes were counted and the failed message left 50 more,
// the file is cut to 200. A cut that fails is only reported on the console.
void WUB_MessageToFileServer::forgetMessage(const WUB_M2FCheckpoint& counted) {
  checkpoint_.currentMessageCount = counted.currentMessageCount;
  checkpoint_.totalMessageCount = counted.totalMessageCount;
  checkpoint_.totalDataBytesWritten = counted.totalDataBytesWritten;
  transfer().totalDataBytesWritten = counted.totalDataBytesWritten;
  if (fileOpen_ && file_->cutTo(counted.totalDataBytesWritten) != WUB_Success)
    consoleMessage("\"%s\" cannot be cut back to %u bytes\n", qualifiedBuffer(),
                   static_cast<unsigned>(counted.totalDataBytesWritten));
}

// The receiver's restart check, plus the message id: a message whose checkpoint was
// stored but whose transaction was not finished is in the file already.
WUB_Status WUB_MessageToFileServer::verifyRestartMessage(const uint8_t* tid, uint32_t dataLength) {
  WUBFILESTATS stats{};
  WUB_File::queryFileStats(qualifiedBuffer(), &stats);
  transfer().fileStats = stats;
  // All three conditions are needed to skip the message. An all-zero TID is the field's initial
  // value and names no message, so it must not count as a match. The size must equal the
  // checkpoint's total, which shows that the file still holds all the bytes counted with this
  // message. Otherwise the inherited check decides.
  if (!allZero(checkpoint_.currentDatagramTID, sizeof checkpoint_.currentDatagramTID) &&
      std::memcmp(checkpoint_.currentDatagramTID, tid, sizeof checkpoint_.currentDatagramTID) ==
          0 &&
      stats.filesize == checkpoint_.totalDataBytesWritten)
    return WUB_SkipDatagram;
  return verifyRestartDatagram(stats.filesize, dataLength);
}

// Every path through processDatagram() ends here, for written, skipped and failed messages alike.
WUB_Status WUB_MessageToFileServer::finishMessage(const uint8_t* tid, uint8_t* data,
                                                  uint32_t length) {
  if (flags() & WUB_M2F_FINISHED) return WUB_Success;
  WUB_Status status;
  if (flags() & WUB_M2F_REQUEST) {
    status = plugin_->sendResponse(yixPlugInResponse, tid, WUB_SEND_COMPLETE, data, length);
    flags() |= WUB_M2F_RESPONDED;
  } else {
    status = plugin_->processTID(tid, WUB_SEND_COMPLETE);
  }
  // Set even when the send or the commit failed, so that the same message is not answered or
  // completed a second time.
  flags() |= WUB_M2F_FINISHED;
  return status;
}

// Hands the message to the plug-in with the status text and the last error value. The result is
// always success: the caller keeps the status that brought it here.
WUB_Status WUB_MessageToFileServer::handleError(const uint8_t* tid, WUB_Status status) {
  // Compares with the last failure reported, not with the last message, and a success in between
  // does not reset it. Failures A, A, B, A are reported as failed, failed again, failed, failed.
  const uint32_t code =
      status != lastReportedStatus_ ? WUB_XCPT_WRITE_FAILED : WUB_XCPT_WRITE_FAILED_AGAIN;
  lastReportedStatus_ = status;
  plugin_->jettisonMessage(tid, code, getStatusMessage(status), getLastErrorValue(), nullptr,
                           nullptr);
  return WUB_Success;
}

// Without an open file there is nothing to close, and it returns success without storing a
// checkpoint, so calling it twice does no harm.
WUB_Status WUB_MessageToFileServer::endFile() {
  RAS1_DEFINE_FUNCTION(trace);
  if (!fileOpen_ || !file_) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  WUB_Status status = file_->closeFile();
  fileOpen_ = false;
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, setError(*file_));
  status = dynamicAllocation_.deallocateFile();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  // Printed before the count is cleared below.
  consoleMessage("%d messages written to \"%s\"\n",
                 static_cast<int>(checkpoint_.currentMessageCount), qualifiedBuffer());
  // The checkpoint stored with these zeros marks the file as complete: after a restart takeOver()
  // sets no append flag, and the next message begins a new file.
  checkpoint_.currentMessageCount = 0;
  checkpoint_.totalDataBytesWritten = 0;
  transfer().totalDataBytesWritten = 0;
  return WUB_TraceExit(&trace, __LINE__, checkpointTransfer());
}

// Does nothing unless the Time rule is in force and its timer has run out.
WUB_Status WUB_MessageToFileServer::processExpiredRequest() {
  if (endOfFileMethod_ != WUB_EOF_TIME || testExpired(endOfFileTimer_) != WUB_RequestExpired)
    return WUB_Success;
  consoleMessage("%d minute timeout expired\n", static_cast<int>(endOfFileTimeout_ / 60));
  WUB_Status status = WUB_Success;
  // A period without messages closes nothing and so leaves no empty file behind. The timer is
  // armed again in either case, so the next period runs from this call and not from the next
  // message.
  if (checkpoint_.currentMessageCount != 0) status = endFile();
  setupRequestTimeout(&endOfFileTimer_, endOfFileTimeout_);
  return status;
}

// Stores the state under the TID and plug-in key that loadCheckpoint() reads with. The flags are
// copied first because the working word lives in the transfer record. Callers update the counts
// beforehand; what checkpoint_ holds at this point is what a restart will see.
WUB_Status WUB_MessageToFileServer::checkpointTransfer() {
  checkpoint_.serverFlags = flags();
  WUB_TraceM2FCheckpoint(checkpoint_);
  uint8_t bytes[WUB_M2F_CHECKPOINT_SIZE];
  WUB_EncodeM2FCheckpoint(checkpoint_, bytes);
  return plugin_->setTransactionData(checkpointTID_, static_cast<uint32_t>(pluginKey_), bytes,
                                     static_cast<uint32_t>(sizeof bytes));
}

WUB_Status WUB_MessageToFileServer::loadCheckpoint() {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "Loading checkpoint data using pluginKey %d", pluginKey_);
  std::unique_ptr<uint8_t[]> buffer;
  uint32_t length = 0;
  WUB_Status status = plugin_->getTransactionData(checkpointTID_, static_cast<uint32_t>(pluginKey_),
                                                  &buffer, &length);
  // A first start: no record exists under this TID yet, so an outbound TID is created for it and
  // numbering begins at 1. Any other read failure is returned and stops the setup, as going on
  // could reuse numbers of files already written.
  if (status == WUB_UserDataNotFound) {
    plugin_->createOutboundTID(checkpointTID_);
    checkpoint_.filenameCounter = 1;
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  WUB_M2FCheckpoint stored;
  const WUB_Status decoded = WUB_DecodeM2FCheckpoint(buffer.get(), length, &stored);
  // The starting value for each case in which the record is not used; takeOver() replaces it when
  // the record fits.
  checkpoint_.filenameCounter = 1;
  if (decoded != WUB_Success || stored.version != WUB_RECOVERY_VERSION) {
    consoleMessage("Invalid Message-To-File checkpoint version (%d) ignored\n",
                   static_cast<int>(stored.version));
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  // A record written for another configured name or path is left unused, so a changed
  // configuration starts at number 1 and does not append to the old file.
  if (std::strcmp(stored.targetFilename, checkpoint_.targetFilename) == 0 &&
      std::strcmp(stored.targetPath, checkpoint_.targetPath) == 0 && takeOver(stored)) {
    consoleMessage("Restarting Message-To-File request at file sequence #%d\n",
                   static_cast<int>(checkpoint_.filenameCounter));
  }
  // takeOver() may have put the stored file name in place of the configured one, so the qualified
  // name from setupRequest() has to be built again before the file's size is looked up.
  status = resolveOutputName(checkpoint_.constructedFilename);
  WUB_TraceM2FCheckpoint(checkpoint_);
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Takes the stored state over when it fits the configured name: its
// counter in range and its file the one that counter follows.
bool WUB_MessageToFileServer::takeOver(const WUB_M2FCheckpoint& stored) {
  // All tests come before the first assignment, so a false result leaves checkpoint_ and the flags
  // untouched.
  WUB_M2FCheckpoint& r = checkpoint_;
  if (filename_.counted()) {
    // Possible when the record is damaged: a number outside the range could not have come from
    // next(). For three digits the range is 1 to 999.
    if (stored.filenameCounter < 1 || stored.filenameCounter > filename_.limit()) return false;
    // The stored counter belongs to the next file, so the current file carries the one before it:
    // 8 gives 7, and 1 gives the limit, as after 999 in a three-digit name.
    const uint32_t previous =
        stored.filenameCounter == 1 ? filename_.limit() : stored.filenameCounter - 1;
    // Only a file in progress has to match its number. With "out###.dat", a counter of 8 and
    // messages counted, the stored name must be "out007.dat".
    if (stored.currentMessageCount != 0 &&
        filename_.construct(previous) != stored.constructedFilename)
      return false;
  } else if (std::strcmp(stored.constructedFilename, stored.targetFilename) != 0) {
    return false;
  }
  WUB_TraceM2FCheckpoint(stored);
  r.filenameCounter = stored.filenameCounter;
  // Replaces the whole word with the stored flags, so the restart flags must be set or cleared
  // after this line.
  flags() = stored.serverFlags;
  r.fileSystem = stored.fileSystem;
  std::memcpy(r.constructedFilename, stored.constructedFilename, sizeof r.constructedFilename);
  // Messages counted in the stored record mean that its file was never ended. The counts, the last
  // TID and the position are then taken over so that writing can go on there; otherwise the next
  // message begins a new file with the stored counter.
  if (stored.currentMessageCount != 0) {
    flags() |= WUB_M2F_APPEND_RESTART | WUB_M2F_VERIFY_RESTART;
    r.currentMessageCount = stored.currentMessageCount;
    r.totalDataBytesWritten = stored.totalDataBytesWritten;
    r.currentMessageDataLength = stored.currentMessageDataLength;
    std::memcpy(r.currentDatagramTID, stored.currentDatagramTID, sizeof r.currentDatagramTID);
    transfer().totalDataBytesWritten = stored.totalDataBytesWritten;
    restartAppendPosition_ = stored.totalDataBytesWritten;
  } else {
    flags() &= ~(WUB_M2F_APPEND_RESTART | WUB_M2F_VERIFY_RESTART);
  }
  return true;
}
