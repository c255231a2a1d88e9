// The receiver's output: the effective path and its confinement, the check
// whether the target may be written, the temporary name, the open, the
// rename into place and the deletes.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "oslayer/c_locale.h"
#include "wub_file_syncs.h"
#include "wub_folder_syncs.h"
#include "wub_ft_server.h"
#include "wub_ldap_parameters.h"
#include "wub_logon.h"
#include "wub_placed_mark.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "wub_stray_temporaries.h"
#include "wub_trace.h"
#include "yixfw320/yix_shell.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint32_t kResponseDelete = WUB_MSG_DELETE_RESPONSE;

bool present(const char* text) { return text != nullptr && *text != '\0'; }

constexpr const char* kMissingFolder = "a folder on its way is missing";

// The TID as a file-name part: letters and digits stay, the rest is hex.
std::string namePart(const uint8_t* tid, size_t length) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = tid[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += static_cast<char>(c);
    } else {
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// The last step of the name is ".".
bool endsInDotStep(const std::string& name) {
  const size_t step = name.find_last_of("/\\");
  return name.compare(step == std::string::npos ? 0 : step + 1, std::string::npos, ".") == 0;
}

// Clears a password buffer when the scope ends, whatever the way out.
struct PasswordScope {
  char text[WUB_PASSWORD_FIELD] = {};
  ~PasswordScope() { explicit_bzero(text, sizeof text); }
};

}  // namespace

bool WUB_VelaFTServer::clearTargetPassword(char* out) {
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  out[0] = '\0';
  if (fd.targetPassword[0] == '\0') return true;
  size_t length = 0;
  WUB_Status status = WUB_UnscramblePassword(reinterpret_cast<const uint8_t*>(fd.targetPassword),
                                             strnlen(fd.targetPassword, 64), WUB_PasswordKey(),
                                             WUB_DrepChar(senderDrep_), out, &length);
  if (status != WUB_Success || length >= WUB_PASSWORD_FIELD) {
    out[0] = '\0';
    setServerStatus(setError(WUB_InvalidPassword, __FILE__, "setupPath", __LINE__, 0, 0,
                             fd.targetUserid, "the target password cannot be read"));
    return false;
  }
  out[length] = '\0';
  return true;
}

WUB_Status WUB_VelaFTServer::setupPath() {
  RAS1_DEFINE_FUNCTION(trace);
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  const WUB_LDAPParameters* parms = parameters();
  PasswordScope password;
  if (!clearTargetPassword(password.text)) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  const char* receivePath = parms != nullptr ? parms->text("ReceivePath") : nullptr;
  const char* defaultReceive = parms != nullptr ? parms->text("DefaultReceivePath") : nullptr;
  const char* defaultPath = parms != nullptr ? parms->text("DefaultPath") : nullptr;
  std::vector<std::string> roots;
  WUB_Status status = WUB_Success;
  WUB_Status note = WUB_Success;
  names().effectivePath.clear();
  hasEffectivePath_ = false;
  if (present(receivePath)) {
    roots.emplace_back(receivePath);
    status = path_->buildRelativePath(receivePath, fd.targetPath, nullptr, &names().effectivePath,
                                      &note);
    if (status != WUB_Success) {
      if (status == WUB_InvalidRelativePathSpec) status = WUB_InvalidRelativeReceivePath;
      return WUB_TraceExit(&trace, __LINE__,
                           setError(status, __FILE__, "setupPath", __LINE__, 0, 0, fd.targetPath));
    }
    hasEffectivePath_ = true;
  } else {
    if (present(defaultReceive)) roots.emplace_back(defaultReceive);
    if (present(defaultPath)) roots.emplace_back(defaultPath);
    if (present(fd.targetPath)) {
      names().effectivePath = fd.targetPath;
      hasEffectivePath_ = true;
    } else if (!roots.empty()) {
      names().effectivePath = roots.front();
      hasEffectivePath_ = true;
    }
    if (roots.empty()) {
      // Nothing configured: the output stays below the current folder.
      std::string current;
      if (WUB_Path::getCurrentPath(&current) == WUB_Success) roots.push_back(current);
    }
    // A peer's relative path lies below the first configured folder.
    if (hasEffectivePath_ && !WUB_Path::isAbsolute(names().effectivePath.c_str()) &&
        !roots.empty() && names().effectivePath != roots.front()) {
      names().effectivePath = roots.front() + "/" + names().effectivePath;
    }
    if (!hasEffectivePath_ && !roots.empty()) {
      names().effectivePath = roots.front();
      hasEffectivePath_ = true;
    }
  }
  transfer().fileSpecs.fileSystem = WUB_FS_HIERARCHICAL;
  std::string qualified;
  status = WUB_Path::buildQualifiedFilename(fd.targetFilename, names().effectivePath.c_str(),
                                            &qualified, 0);
  // A name that ends in a separator ("out/", "out\\") or in a "." step
  // names a folder, no file.
  if (status == WUB_Success && (fd.targetFilename[0] == '\0' || qualified.back() == '/' ||
                                qualified.back() == '\\' || endsInDotStep(qualified)))
    status = WUB_InvalidPath;
  if (status != WUB_Success) {
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(status, __FILE__, "setupPath", __LINE__, 0, 0, fd.targetFilename));
  }
  // The output must lie inside a configured folder, with no link on the way.
  names().confinementRoot.clear();
  WUB_Status confined = WUB_PathSpecNotAccepted;
  for (const std::string& root : roots) {
    confined = confineTarget(root, qualified);
    if (confined == WUB_Success) {
      names().confinementRoot = root;
      break;
    }
  }
  if (confined != WUB_Success) {
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(confined, __FILE__, "setupPath", __LINE__, 0, 0, qualified.c_str(),
                 confined == WUB_PathNotFound ? kMissingFolder : "outside the receiving folders"));
  }
  copyQualified(qualified);
  if (note == WUB_RelativePathApplied && parms != nullptr &&
      (parms->flags() & WUB_LDAP_CREATE_RELATIVE_PATHS)) {
    createFolders(password.text);
  }
  if (fd.flags & WUB_FD_CREATE_PATH) {
    status = createFolders(password.text);
    if (status != WUB_Success) {
      return WUB_TraceExit(
          &trace, __LINE__,
          setError(status, __FILE__, "setupPath", __LINE__, 0, 0, names().effectivePath.c_str()));
    }
  }
  // A new file is written beside its target under the transfer's name.
  names().temporaryFilename.clear();
  if (writeUnderTemporaryName_ && !(fd.flags & WUB_FD_APPEND)) {
    std::string directory;
    std::string name;
    if (WUB_Path::stripFilename(qualified.c_str(), &directory, &name, 1) != WUB_Success) {
      directory.clear();
    }
    const std::string temporary = ".wub_" +
                                  namePart(transfer().trans.tid, sizeof transfer().trans.tid) +
                                  "_" + std::to_string(transfer().transactionIndex) + ".part";
    names().temporaryFilename = (directory.empty() ? std::string() : directory + "/") + temporary;
    // Beside the target: the walk that found the target's folder covers it,
    // and its open refuses a link at its name.
    if (!lookedAt_)
      confined = WUB_Path::confine(names().confinementRoot.c_str(),
                                   names().temporaryFilename.c_str(), nullptr);
    if (confined != WUB_Success) {
      return WUB_TraceExit(&trace, __LINE__,
                           setError(confined, __FILE__, "setupPath", __LINE__, 0, 0,
                                    names().temporaryFilename.c_str()));
    }
    WUB_HoldTemporary(this, temporary);
    // A new file (never one a restart rebuilds, whose plug-in may still be
    // restoring others) clears its folder of what a machine stop left.
    if (!(transfer().serverFlags & WUB_SRV_RESTARTED)) removeStrayTemporaries();
  } else {
    WUB_ReleaseTemporary(this);
  }
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(
        &trace, __LINE__, "Output \"%s\" written as \"%s\"", qualifiedBuffer(),
        names().temporaryFilename.empty() ? qualifiedBuffer() : names().temporaryFilename.c_str());
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_VelaFTServer::confineTarget(const std::string& root, const std::string& qualified) {
  lookedAt_.reset();
  auto target = std::make_unique<WUB_Path::Target>();
  if (WUB_Path::openConfinedTarget(root.c_str(), qualified.c_str(), target.get()) != WUB_Success)
    return WUB_Path::confine(root.c_str(), qualified.c_str(), nullptr);
  lookedAt_ = std::move(target);
  return WUB_Success;
}

WUB_Status WUB_VelaFTServer::createFolders(const char* password) {
  // Made under the request's account, as its file is: the account can
  // write into them, and they are its own.
  const char* user = transfer().fileDescriptor.targetUserid;
  WUB_Logon logon;
  if (present(user) && logon.setUserID(user, password) != WUB_Success) return setError(logon);
  const WUB_Status status = WUB_Path::createFullPath(names().effectivePath.c_str());
  folderError_ = status == WUB_Success ? 0 : errno;
  logon.resetUserID();
  return status;
}

void WUB_VelaFTServer::copyQualified(const std::string& qualified) {
  std::memset(qualifiedBuffer(), 0, WUB_QUALIFIED_NAME_SIZE);
  std::memcpy(qualifiedBuffer(), qualified.data(),
              std::min(qualified.size(), WUB_QUALIFIED_NAME_SIZE - 1));
}

WUB_Status WUB_VelaFTServer::queryFile() {
  RAS1_DEFINE_FUNCTION(trace);
  if (!file_) return WUB_FileNotFound;
  // What the walk of setupPath found at the target's name is not asked again.
  WUB_Status status = lookedAt_
                          ? WUB_File::fileStatsOf(lookedAt_->exists ? &lookedAt_->seen : nullptr,
                                                  &transfer().fileStats)
                          : WUB_File::queryFileStats(qualifiedBuffer(), &transfer().fileStats);
  if (status == WUB_Success && (transfer().extendedFileDescriptor.flags & WUB_EFD_VSAM_RRDS)) {
    transfer().fileSpecs.fileSystem |= 0x100;
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "Output RRDS assumed");
  }
  return status;
}

WUB_Status WUB_VelaFTServer::verifyFile() {
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  const WUB_LDAPParameters* parms = parameters();
  const bool existed = queryFile() == WUB_Success;
  if (existed) transfer().serverFlags |= WUB_SRV_FILE_EXISTED;
  // A file this receiver placed before a stop whose records went with it:
  // a sender that restarts it, or a message of it delivered again after
  // the stop, finds it there whole, and what comes again is not written a
  // second time.
  const bool restart = fd.flags & WUB_FD_RESTART;
  const bool appended = existed && !restarted() && appendedWholeBefore();
  if (existed && !restarted() && (appended || placedByThisTransfer()) &&
      (restart || holdsAnnouncedSize())) {
    placedBeforeStop_ = true;
    placedByMark_ = true;
    // What the target held before is not this file's.
    transfer().totalDataBytesWritten = appended ? fd.fileSize : transfer().fileStats.filesize;
    // Unless its set ended (answered whole, refuseRestartPastLostFiles),
    // the restart answer points the sender at the file's end, so it sends
    // only the last datagram. A text file's bytes here are not the
    // sender's, nor an appended one's: those come again from the start.
    if (restart && !(fd.flags & (WUB_FD_TEXT_MODE | WUB_FD_APPEND)))
      response_.restartPosition = transfer().fileStats.filesize;
    consoleMessage(restart
                       ? "\"%s\" was placed by this transfer before a restart\n"
                       : "\"%s\" was placed by this transfer before a stop: taken as a repeat\n",
                   qualifiedBuffer());
  }
  if (restart) {
    if (fd.flags & WUB_FD_TEXT_MODE) consoleMessage("Text mode restart ignored\n");
    return serverStatus();
  }
  if (placedBeforeStop_) return serverStatus();
  // The peer's append asks to write the existing file: it needs no
  // OverwriteFiles, which only lets a file replace it.
  if (existed && !(fd.flags & WUB_FD_APPEND) &&
      (parms == nullptr || !(parms->flags() & WUB_LDAP_OVERWRITE))) {
    return setServerStatus(
        setError(WUB_OutputFileExists, __FILE__, "verifyFile", __LINE__, 0, 0, qualifiedBuffer()));
  }
  if (existed && (fd.flags & WUB_FD_APPEND)) appendBase_ = transfer().fileStats.filesize;
  return serverStatus();
}

void WUB_VelaFTServer::setFileOpenOptions() {
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  // One mode each: the file object takes the first mode bit it finds.
  if (restarted()) {
    openOptions_ = WUB_OPEN_UPDATE;
    response_.restartPosition = restartAppendPosition_;
    consoleMessage("Appending restart to file at position %u\n",
                   static_cast<unsigned>(restartAppendPosition_));
  } else if (appendsInPlace()) {
    openOptions_ = WUB_OPEN_APPEND;
    consoleMessage("Appending to file\n");
  } else {
    openOptions_ = WUB_OPEN_WRITE_STREAM;
  }
  dataOptions_ = WUB_DATA_BINARY;
  const bool variable = transfer().extendedFileDescriptor.flags & WUB_EFD_VARIABLE_BLOCK;
  if ((fd.flags & WUB_FD_TEXT_MODE) && !variable) dataOptions_ = WUB_DATA_TEXT;
  if (variable) dataOptions_ |= WUB_DATA_VARIABLE_BLOCK;
}

WUB_Status WUB_VelaFTServer::setupFileOpen() {
  setFileOpenOptions();
  return serverStatus();
}

// The file the data goes into: the temporary name or the target itself.
const char* WUB_VelaFTServer::outputName() const {
  return names().temporaryFilename.empty() ? qualifiedBuffer() : names().temporaryFilename.c_str();
}

WUB_Status WUB_VelaFTServer::cutBack(const char* user, const char* password, uint32_t length) {
  std::string relative;
  WUB_Status status = WUB_Path::confine(names().confinementRoot.c_str(), outputName(), &relative);
  if (status != WUB_Success) return status;
  WUB_Logon logon;
  if (present(user)) {
    status = logon.setUserID(user, password);
    if (status != WUB_Success) return status;
  }
  int fd = -1;
  // Non-blocking, so that a pipe in the file's place cannot hold the open.
  status = WUB_Path::openConfined(names().confinementRoot.c_str(), relative.c_str(),
                                  O_WRONLY | O_NONBLOCK, 0, &fd);
  if (present(user)) logon.resetUserID();
  if (status != WUB_Success) return status;
  // A file shorter than the restart point lost what was written before the
  // stop; growing it would fill the gap with zeros.
  struct stat held {};
  if (fstat(fd, &held) == 0 && held.st_size < static_cast<off_t>(length)) {
    close(fd);
    return setError(WUB_FileSeekError, __FILE__, "cutBack", __LINE__, 0, 0, outputName(),
                    "the file begun before the stop is shorter than its restart point");
  }
  const int rc = ftruncate(fd, static_cast<off_t>(length));
  const int error = errno;
  close(fd);
  if (rc != 0) {
    return setError(WUB_FileSeekError, __FILE__, "cutBack", __LINE__, 0, 0, outputName(), nullptr,
                    "ftruncate", error);
  }
  return WUB_Success;
}

std::string WUB_VelaFTServer::placedMark() const {
  const WUB_TransferRecord& t = transfer();
  return std::string(t.trans.businessService,
                     strnlen(t.trans.businessService, sizeof t.trans.businessService)) +
         "/" + namePart(t.trans.tid, sizeof t.trans.tid) + "/" + std::to_string(t.transactionIndex);
}

bool WUB_VelaFTServer::holdsAnnouncedSize() const {
  // The mark goes on only once every byte is written; a binary file of its
  // own also still has the size its sender gave.
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  if (fd.flags & (WUB_FD_TEXT_MODE | WUB_FD_APPEND)) return true;
  return transfer().fileStats.filesize == fd.fileSize;
}

bool WUB_VelaFTServer::placedByThisTransfer() const {
  std::string relative;
  if (WUB_Path::confine(names().confinementRoot.c_str(), qualifiedBuffer(), &relative) !=
      WUB_Success)
    return false;
  int fd = -1;
  // Non-blocking: a pipe at the target's name must not hold the receiver
  // until someone writes to it.
  if (WUB_Path::openConfined(names().confinementRoot.c_str(), relative.c_str(),
                             O_RDONLY | O_NONBLOCK, 0, &fd) != WUB_Success)
    return false;
  const bool same = WUB_CarriesPlacedMark(fd, placedMark());
  close(fd);
  return same;
}

bool WUB_VelaFTServer::appendedWholeBefore() const {
  // The file's bytes went in under the target's own name, and a message of
  // it that a stop brings again must not add them a second time. Its set's
  // record says it came whole, or, that record gone with its set, the mark
  // its end left on the target.
  if (!appendsInPlace()) return false;
  return (owner_ != nullptr && owner_->heldWhole(transfer().transactionIndex)) ||
         placedByThisTransfer();
}

void WUB_VelaFTServer::markAppendedTarget(WUB_FolderSyncs* folders) {
  if (!appendsInPlace() || placedBeforeStop_) return;
  std::string target;
  int dirFd = -1;
  // As with a renamed file's mark, one that cannot be set stops nothing.
  if (folders->openFolder(names().confinementRoot.c_str(), qualifiedBuffer(), &dirFd, &target) ==
      WUB_Success)
    WUB_MarkAppended(dirFd, target, placedMark());
}

WUB_Status WUB_VelaFTServer::openFile() {
  RAS1_DEFINE_FUNCTION(trace);
  if (verifyFile() != WUB_Success) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  if (placedBeforeStop_) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  PasswordScope password;
  if (!clearTargetPassword(password.text)) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  const char* user = present(fd.targetUserid) ? fd.targetUserid : nullptr;
  if (setupFileOpen() != WUB_Success) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  if (!file_) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  if (openOptions_ == WUB_OPEN_UPDATE) {
    // Bytes written after the checkpoint go: the restart writes them again.
    WUB_Status status = cutBack(user, password.text, restartAppendPosition_);
    if (status == WUB_FileNotFound && restartAppendPosition_ == 0) {
      openOptions_ = WUB_OPEN_WRITE_STREAM;  // nothing was written before the stop
    } else if (status == WUB_FileNotFound) {
      // What was written before the stop went with the file: the restart
      // point cannot be reached, the sender sends the file again.
      return WUB_TraceExit(
          &trace, __LINE__,
          setServerStatus(setError(WUB_FileSeekError, __FILE__, "openFile", __LINE__, 0, 0,
                                   outputName(), "the file begun before the stop is gone")));
    } else if (status != WUB_Success) {
      return WUB_TraceExit(&trace, __LINE__, setServerStatus(status));
    }
  }
  // Opened through the checked folders, never by name again, so a link put
  // in the way after the check cannot redirect the data. The open refuses a
  // link on the way itself; the walk that says why runs only when it fails.
  std::string relative;
  const char* root = names().confinementRoot.c_str();
  WUB_Status status = WUB_Path::relativeBelow(root, outputName(), &relative);
  if (status == WUB_Success) {
    const WUB_LDAPParameters* parms = parameters();
    const bool overwrite = parms != nullptr && (parms->flags() & WUB_LDAP_OVERWRITE);
    // An append writes behind what is there, whoever made it.
    const bool mustBeNew = names().temporaryFilename.empty() && !overwrite &&
                           openOptions_ != WUB_OPEN_UPDATE && openOptions_ != WUB_OPEN_APPEND;
    // A new file is no more open than its source; owner-only when the peer
    // does not say.
    const WUB_ExtendedParameters& ep = transfer().extendedParameters;
    file_->setCreateMode((ep.flags & WUB_EP_SOURCE_MODE) ? ep.sourceMode : 0600);
    // In the folder the walk of setupPath opened: a request's account opens
    // through every folder on the way, as its rights say.
    std::string leaf;
    if (lookedAt_ && user == nullptr &&
        WUB_Path::stripFilename(outputName(), nullptr, &leaf, 1) == WUB_Success && !leaf.empty()) {
      status = file_->openInFolder(lookedAt_->folder.fd(), leaf.c_str(), outputName(), openOptions_,
                                   dataOptions_, response_.restartPosition, mustBeNew);
    } else {
      status = file_->openConfined(root, relative.c_str(), openOptions_, dataOptions_,
                                   response_.restartPosition, mustBeNew, user, password.text);
    }
    lookedAt_.reset();
    if (status != WUB_Success) {
      const WUB_Status confined = WUB_Path::confine(root, outputName(), nullptr);
      if (confined != WUB_Success) status = confined;
    }
  }
  if (status != WUB_Success) {
    outputFailed();
    setServerStatus(status);
    const WUB_Status pathStatus = hasEffectivePath_ && !names().effectivePath.empty()
                                      ? WUB_Path::testPath(names().effectivePath.c_str(), 0)
                                      : WUB_Success;
    if (pathStatus != WUB_Success) {
      // The folders made for the request's path: why they are not there.
      const std::string why = folderError_ != 0 ? std::string("the folder could not be made: ") +
                                                      osl::cStrerror(folderError_)
                                                : std::string();
      response_.status =
          setError(pathStatus, __FILE__, "openFile", __LINE__, 0, 0, names().effectivePath.c_str(),
                   why.empty() ? nullptr : why.c_str());
    } else if (openOptions_ != WUB_OPEN_UPDATE && file_->getLastErrno() == ENOENT) {
      // A new file's open finds nothing only where a folder of its own name
      // is missing ("nosub/x"): the path is at fault, not the file.
      response_.status = setError(WUB_PathNotFound, __FILE__, "openFile", __LINE__, 0, 0,
                                  qualifiedBuffer(), kMissingFolder);
    }
  } else if (openOptions_ == WUB_OPEN_UPDATE) {
    transfer().eofPosition = restartAppendPosition_;
  } else if (openOptions_ == WUB_OPEN_APPEND) {
    // A restart before the first write cuts the file back to here, never
    // into what the target held.
    transfer().eofPosition = appendBase_;
  } else if (!names().temporaryFilename.empty()) {
    WUB_MarkTemporary(file_->descriptor(), receivingService(), receivingWorkQueue());
  }
  if (status == WUB_Success && appendsInPlace()) appendOpened_ = true;
  return WUB_TraceExit(&trace, __LINE__, serverStatus());
}

WUB_Status WUB_VelaFTServer::closeOutput() {
  if (file_->isOpen()) file_->queryOpenFileStats(&transfer().fileStats);
  return file_->closeFile();
}

WUB_Status WUB_VelaFTServer::outputFailed() {
  return setErrorWithSystemText(*file_, qualifiedBuffer());
}

std::string WUB_VelaFTServer::receivingService() const {
  const WUB_LDAPParameters* parms = parameters();
  const char* name = parms != nullptr ? parms->text("BusinessServiceName") : nullptr;
  return name != nullptr ? name : "";
}

std::string WUB_VelaFTServer::receivingWorkQueue() const {
  return plugin_ != nullptr && plugin_->shell() != nullptr ? plugin_->shell()->workQueueName() : "";
}

void WUB_VelaFTServer::removeStrayTemporaries() {
  const int removed = WUB_RemoveStrayTemporaries(names().confinementRoot, names().temporaryFilename,
                                                 receivingService(), receivingWorkQueue());
  if (removed > 0) {
    consoleMessage("Removed %d temporary file(s) that no transfer names beside \"%s\"\n", removed,
                   qualifiedBuffer());
  }
}

WUB_Status WUB_VelaFTServer::commitOutputFile() {
  WUB_FolderSyncs folders;
  const WUB_Status status = placeOutputFile(&folders);
  WUB_VelaFTServer* failed = nullptr;
  const int error = folders.syncAll(&failed);
  if (status != WUB_Success || error == 0) return status;
  return folderSyncFailed(error);
}

WUB_Status WUB_VelaFTServer::folderSyncFailed(int error) {
  return setError(WUB_FileIOError, __FILE__, "commitOutputFile", __LINE__, 0, 0, qualifiedBuffer(),
                  nullptr, "fsync", error);
}

WUB_Status WUB_VelaFTServer::putBytesOnDisk(WUB_FolderSyncs* folders) {
  if (bytesOnDisk_) return WUB_Success;
  int error = 0;
  const char* call = "fdatasync";
  // A started sync is waited for whatever the file's placing: an appended
  // file has no temporary, yet its bytes are the set's too.
  if (bytesSync_) {
    error = bytesSync_->wait();
    bytesSync_.reset();
  } else if (!awaitsPlacing() && !appendedBeforeStop()) {
    return WUB_Success;
  } else {
    // Written before a stop: opened again where its name was checked.
    std::string target;
    int dirFd = -1;
    const WUB_Status opened =
        folders->openFolder(names().confinementRoot.c_str(), qualifiedBuffer(), &dirFd, &target);
    if (opened != WUB_Success) {
      return setError(opened, __FILE__, "putBytesOnDisk", __LINE__, 0, 0, qualifiedBuffer());
    }
    // An appended file was written under its own name.
    std::string written = target;
    if (awaitsPlacing())
      WUB_Path::stripFilename(names().temporaryFilename.c_str(), nullptr, &written, 1);
    const int fd = openat(dirFd, written.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // A temporary that is gone is the rename's to find.
      if (errno == ENOENT && awaitsPlacing()) return WUB_Success;
      error = errno;
      call = "openat";
    } else {
      error = WUB_SyncNow(fd);
      close(fd);
    }
  }
  if (error != 0) {
    return setError(WUB_FileIOError, __FILE__, "putBytesOnDisk", __LINE__, 0, 0, qualifiedBuffer(),
                    osl::cStrerror(error), call, error);
  }
  bytesOnDisk_ = true;
  return WUB_Success;
}

uint32_t WUB_VelaFTServer::appendedFrom() const {
  if (!restarted()) return appendBase_;
  // A rebuilt receiver knows it from its record: the end written less what
  // this transfer wrote.
  const uint32_t written = transfer().totalDataBytesWritten;
  return transfer().eofPosition >= written ? transfer().eofPosition - written : 0;
}

bool WUB_VelaFTServer::appendedBeforeStop() const {
  // The sync started before the stop may not have ended.
  return restarted() && appendsInPlace() && !placedBeforeStop_ &&
         (response_.status == WUB_Success || response_.status == WUB_FileTransferComplete);
}

WUB_Status WUB_VelaFTServer::readyToPlace(uint8_t* placing, bool* due) {
  *due = false;
  if (!awaitsPlacing()) return WUB_Success;
  if (file_ && closeOutput() != WUB_Success) return outputFailed();
  // Stored before the rename, so that a restart after it knows the target
  // as this file's own (see setupRestartRequest).
  if (!(transfer().serverFlags & WUB_SRV_PLACING)) {
    transfer().serverFlags |= WUB_SRV_PLACING;
    *due = encodeCheckpoint(placing);
  }
  return WUB_Success;
}

WUB_Status WUB_VelaFTServer::placeOutputFile(WUB_FolderSyncs* folders) {
  RAS1_DEFINE_FUNCTION(trace);
  alignas(WUB_RecoveryHeader) uint8_t placing[WUB_TRANSFER_RECORD_SIZE];
  bool due = false;
  const WUB_Status ready = readyToPlace(placing, &due);
  if (ready != WUB_Success) return WUB_TraceExit(&trace, __LINE__, ready);
  // An appended file is in place with its last byte; its set, if it has
  // one, ended whole.
  if (!awaitsPlacing()) {
    markAppendedTarget(folders);
    return WUB_TraceExit(&trace, __LINE__, ready);
  }
  if (due) {
    plugin_->recovery()->checkpointRecoveryRecord(transfer().requestTID, 0,
                                                  reinterpret_cast<WUB_RecoveryHeader*>(placing));
  }
  // Both names lie in one folder, opened once without following a link (once
  // for all the files of a set that go into it): the rename happens where
  // the names were checked.
  std::string target;
  int dirFd = -1;
  WUB_Status status =
      folders->openFolder(names().confinementRoot.c_str(), qualifiedBuffer(), &dirFd, &target);
  if (status != WUB_Success) {
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(status, __FILE__, "commitOutputFile", __LINE__, 0, 0, qualifiedBuffer()));
  }
  std::string temporary;
  WUB_Path::stripFilename(names().temporaryFilename.c_str(), nullptr, &temporary, 1);
  const WUB_LDAPParameters* parms = parameters();
  const bool replace = parms != nullptr && (parms->flags() & WUB_LDAP_OVERWRITE);
  // Without OverwriteFiles a file that appeared meanwhile stays untouched.
  const unsigned int how = replace ? 0 : RENAME_NOREPLACE;
  // The name carries its transfer's mark from the moment it appears.
  WUB_MarkPlaced(dirFd, temporary, placedMark());
  const int renamed = renameat2(dirFd, temporary.c_str(), dirFd, target.c_str(), how);
  const int error = errno;
  if (renamed != 0) {
    const bool exists = error == EEXIST;
    // A folder at the target's name, say: the sender is told why.
    return WUB_TraceExit(&trace, __LINE__,
                         setError(exists ? WUB_OutputFileExists : WUB_FileIOError, __FILE__,
                                  "commitOutputFile", __LINE__, 0, 0, qualifiedBuffer(),
                                  exists ? nullptr : osl::cStrerror(error), "rename", error));
  }
  renamed_ = true;
  // The new name is on the disk too before an answer tells of it: the
  // caller syncs the folder, once for all the files renamed into it.
  folders->renamedInto(dirFd, this);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

void WUB_VelaFTServer::dropTemporary() {
  if (file_) file_->closeFile();
  if (!names().temporaryFilename.empty() && !renamed_)
    WUB_File::deleteFile(names().temporaryFilename.c_str());
}

void WUB_VelaFTServer::undoFailedAppend() {
  if (transactional_ || !appendOpened_ || !appendsInPlace()) return;
  // A file that arrived whole keeps its append.
  if ((transfer().serverFlags & WUB_SRV_COMPLETED) && serverStatus() == WUB_FileTransferComplete)
    return;
  appendOpened_ = false;
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  PasswordScope password;
  if (!clearTargetPassword(password.text)) return;
  const char* user = present(fd.targetUserid) ? fd.targetUserid : nullptr;
  file_->closeFile();
  if (transfer().serverFlags & WUB_SRV_FILE_EXISTED)
    cutBack(user, password.text, appendedFrom());
  else
    removeConfined(qualifiedBuffer(), user, password.text);
}

WUB_Status WUB_VelaFTServer::removeConfined(const char* name, const char* user,
                                            const char* password) {
  WUB_Logon logon;
  if (present(user)) {
    const WUB_Status status = logon.setUserID(user, password);
    if (status != WUB_Success) return status;
  }
  // Through the folders as they were walked: a folder swapped for a link
  // since then cannot lead the removal out.
  int dirFd = -1;
  std::string leaf;
  WUB_Status status =
      WUB_Path::openConfinedPathFolder(names().confinementRoot.c_str(), name, &dirFd, &leaf);
  int error = 0;
  if (status == WUB_Success) {
    if (unlinkat(dirFd, leaf.c_str(), 0) != 0) error = errno;
    close(dirFd);
  }
  if (present(user)) logon.resetUserID();
  if (status == WUB_PathNotFound || error == ENOENT)
    return setError(WUB_FileNotFound, __FILE__, "removeConfined", __LINE__, 0, 0, name);
  if (status != WUB_Success) {
    return setError(status, __FILE__, "removeConfined", __LINE__, 0, 0, name);
  }
  if (error != 0) {
    return setError(WUB_FileDeleteError, __FILE__, "removeConfined", __LINE__, 0, 0, name, nullptr,
                    "unlinkat", error);
  }
  return WUB_Success;
}

void WUB_VelaFTServer::dropAnyTemporary() {
  if (names().temporaryFilename.empty()) {
    if (!file_) makeFileObjects();
    const WUB_Status pathStatus = setupPath();
    lookedAt_.reset();  // the removal goes by name
    if (pathStatus != WUB_Success) return;
  }
  dropTemporary();
}

std::string WUB_VelaFTServer::dropSetTemporaries(size_t fileCount,
                                                 const std::string& sweptAlready) {
  std::string relative;
  if (names().temporaryFilename.empty() ||
      WUB_Path::relativeBelow(names().confinementRoot.c_str(), names().temporaryFilename.c_str(),
                              &relative) != WUB_Success)
    return "";
  std::string folder;
  WUB_Path::stripFilename(names().temporaryFilename.c_str(), &folder, nullptr, 1);
  if (folder == sweptAlready) return folder;
  int dirFd = -1;
  std::string leaf;
  if (WUB_Path::openConfinedFolder(names().confinementRoot.c_str(), relative.c_str(), &dirFd,
                                   &leaf) != WUB_Success)
    return "";
  // The set's names differ from its file's only in the file number.
  const std::string prefix =
      ".wub_" + namePart(transfer().trans.tid, sizeof transfer().trans.tid) + "_";
  for (size_t i = 0; i < fileCount; ++i)
    unlinkat(dirFd, (prefix + std::to_string(i) + ".part").c_str(), 0);
  close(dirFd);
  return folder;
}

WUB_Status WUB_VelaFTServer::deleteFile(bool sendResponse) {
  RAS1_DEFINE_FUNCTION(trace);
  const WUB_FileDescriptor& fd = transfer().fileDescriptor;
  if (!file_) return WUB_TraceExit(&trace, __LINE__, WUB_FileNotFound);
  PasswordScope password;
  if (!clearTargetPassword(password.text)) return WUB_TraceExit(&trace, __LINE__, serverStatus());
  const char* user = present(fd.targetUserid) ? fd.targetUserid : nullptr;
  file_->closeFile();
  WUB_Status status = WUB_Success;
  const char* name = qualifiedBuffer();
  if (!(fd.flags & WUB_FD_DELETE) && !renamed_) {
    if (!names().temporaryFilename.empty()) {
      name = names().temporaryFilename.c_str();  // only what this transfer wrote
    } else if ((transfer().serverFlags & WUB_SRV_FILE_EXISTED) && (fd.flags & WUB_FD_APPEND)) {
      // An appended-to file keeps what it held before.
      status = cutBack(user, password.text, appendedFrom());
      if (status == WUB_Success) response_.status = WUB_FileDeleteSuccessful;
      if (sendResponse) status = sendRequestResponse(kResponseDelete);
      return WUB_TraceExit(&trace, __LINE__, status);
    }
  }
  // By the checked folders, not the full name: a link put in the path since
  // the file was placed is not followed.
  status = removeConfined(name, user, password.text);
  if (status != WUB_FileNotFound)
    response_.status = status == WUB_Success ? WUB_FileDeleteSuccessful : status;
  if (sendResponse) status = sendRequestResponse(kResponseDelete);
  return WUB_TraceExit(&trace, __LINE__, status);
}
