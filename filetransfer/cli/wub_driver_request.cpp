// The request of the console client: the document built from the options,
// its optional copy in a file, the put to the sending connector, the wait
// for its response and the return code read from it.

#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>

#include "oslayer/file_replace.h"
#include "oslayer/held_wait.h"
#include "wub_file_transfer_driver.h"
#include "wub_memory.h"
#include "wub_trace.h"
#include "wub_xml.h"

RAS1_DEFINE_UNIT("wub");

PYLMSG_3 WUB_ClientMessage() {
  PYLMSG_3 message;
  std::memset(&message, 0, sizeof message);
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.Priority = message.Persistence = message.Format = message.Feedback = -2;
  message.Expiry = message.CodePage = message.Encoding = -2;
  message.BackoutCount = -1;
  return message;
}

namespace {

// The request and its response take effect at once: under a unit of work
// nothing would commit them.
PYLSYNC* noUnitOfWork() {
  static PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_NONE};
  return &sync;
}

// Where a wait that a peer holds (a broker's memory or disk alarm) is told
// while the put or the get waits, so the user knows why nothing moves:
// once when it begins and once when it ends, however long it lasts.
std::atomic<std::FILE*> heldWaitOut{nullptr};

void tellHeldWait(bool held, const std::string& why) {
  std::FILE* out = heldWaitOut.load();
  if (out == nullptr) return;
  if (held) {
    std::fprintf(out, "Waiting until %s clears; the request waits with it, nothing is lost\n",
                 why.c_str());
  } else {
    std::string said = why;
    if (!said.empty())
      said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    std::fprintf(out, "%s cleared; the request goes on\n", said.c_str());
  }
  std::fflush(out);
}

class HeldWaitTelling {
 public:
  explicit HeldWaitTelling(std::FILE* out) {
    heldWaitOut.store(out);
    osl::setHeldWaitListener(tellHeldWait);
  }
  ~HeldWaitTelling() {
    osl::setHeldWaitListener(nullptr);
    heldWaitOut.store(nullptr);
  }
  HeldWaitTelling(const HeldWaitTelling&) = delete;
  HeldWaitTelling& operator=(const HeldWaitTelling&) = delete;
};

}  // namespace

WUB_FileTransferDriver::WUB_FileTransferDriver(std::FILE* out, std::FILE* in)
    : out_(out), in_(in), request_(WUB_ClientMessage()), response_(WUB_ClientMessage()) {}

WUB_FileTransferDriver::~WUB_FileTransferDriver() {
  xml_.reset();
  for (char* copy : owned_) WUBFree(copy);
  WUB_XML::terminateXML();
}

std::string WUB_FileTransferDriver::response() const {
  if (response_.MsgBuffer.pBuffer == nullptr || response_.MsgLen <= 0) return std::string();
  return std::string(static_cast<const char*>(response_.MsgBuffer.pBuffer),
                     static_cast<size_t>(response_.MsgLen));
}

WUB_Status WUB_FileTransferDriver::copyRequestText(const char* data, uint32_t length) {
  if (length >= WUB_MESSAGE_BUFFER_SIZE) {
    std::fprintf(out_, "The request of %u bytes does not fit the %u-byte request buffer\n", length,
                 WUB_MESSAGE_BUFFER_SIZE - 1);
    return WUB_InsufficientBufferSize;
  }
  std::memcpy(messageBuffer_.data(), data, length);
  messageBuffer_[length] = '\0';
  messageLength_ = length;
  return WUB_Success;
}

WUB_Status WUB_FileTransferDriver::constructMessage() {
  RAS1_DEFINE_FUNCTION(trace);
  if (messageLength_ != 0) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  const Options& o = options_;
  WUB_Status status = xml_->createFileTransferMessage(false);
  if (status == WUB_Success) {
    status = xml_->insertFileTransferFileParms("Source", o.sender, o.filename, o.senderPath,
                                               nullptr, nullptr);
  }
  if (status == WUB_Success) {
    status = xml_->insertFileTransferFileParms("Destination", o.receiver, o.newFilename,
                                               o.receiverPath, nullptr, nullptr);
  }
  if (status == WUB_Success) {
    status = xml_->insertFileTransferOptions(o.compress, o.output, o.delimiter, o.delimiterFormat,
                                             o.recordSize, o.mode, o.append, o.recursive, nullptr,
                                             o.messageDescriptor, o.notifyResults, o.recordMode,
                                             o.persist, o.checkpointInterval);
  }
  if (status == WUB_Success) {
    status = xml_->insertFileTransferOS390Options(o.recfm, o.unit, o.dsorg, o.volume, o.allocUnit,
                                                  o.primary, o.secondary, o.blksize, o.lrecl,
                                                  o.dirblocks, o.mgmtclass, o.storclass, o.disp);
  }
  const char* data = nullptr;
  uint32_t length = 0;
  if (status == WUB_Success) status = xml_->getFileTransferMessage(&data, &length, false);
  if (status == WUB_Success) {
    status = copyRequestText(data, length);
  } else if (xml_->getLastErrorValue() != nullptr) {
    // A value the document cannot hold (bytes that are no text in the
    // process code page, say) would otherwise end the run without a word.
    std::fprintf(out_, "The request cannot hold the %s value given: %s\n",
                 xml_->getLastErrorValue(),
                 xml_->getLastErrorInfo() != nullptr ? xml_->getLastErrorInfo() : "");
  }
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  if (o.xmlSaveFile == nullptr && !(driverFlags_ & WUB_DRIVER_VERBOSE))
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  if (xml_->getFileTransferMessage(&data, &length, true) == WUB_Success &&
      length < WUB_MESSAGE_BUFFER_SIZE) {
    std::memcpy(nativeMessageBuffer_.data(), data, length);
    nativeMessageBuffer_[length] = '\0';
    nativeMessageLength_ = length;
  }
  if (o.xmlSaveFile != nullptr) saveXML();
  if (driverFlags_ & WUB_DRIVER_VERBOSE) {
    std::fprintf(out_, "XML:\n");
    std::fwrite(nativeMessageBuffer_.data(), 1, nativeMessageLength_, out_);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_FileTransferDriver::saveXML() {
  RAS1_DEFINE_FUNCTION(trace);
  const char* name = options_.xmlSaveFile;
  // Written to a new file of an unforeseeable name beside the target and
  // renamed over it: a failed write leaves the old file, nothing left at a
  // name near it is written through, and a name as long as the folder
  // allows still has room for the temporary one.
  const osl::ReplaceFailure failure = osl::replaceFile(
      name,
      [this](std::FILE* out) {
        return std::fwrite(nativeMessageBuffer_.data(), 1, nativeMessageLength_, out) ==
               nativeMessageLength_;
      },
      {}, osl::narrowedByUmask(0666));
  if (failure == osl::ReplaceFailure::kNone) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  std::fprintf(out_, "Error writing XML File \"%s\"\n", name);
  return WUB_TraceExit(
      &trace, __LINE__,
      failure == osl::ReplaceFailure::kCreate ? WUB_OutputFileOpenError : WUB_FileIOError);
}

WUB_Status WUB_FileTransferDriver::initializeVelaClient() {
  RAS1_DEFINE_FUNCTION(trace);
  PYLAPPDEF appDef;
  std::memset(&appDef, 0, sizeof appDef);
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  WUBCopyText(appDef.Name, sizeof appDef.Name,
              options_.clientName != nullptr ? options_.clientName : "ClientGroup1");
  if (!pylClientInitialize(&appDef, &handle_)) {
    handle_ = 0;
    printVelaError("Error Initializing Client");
    return WUB_TraceExit(&trace, __LINE__, WUB_InitVelaClientError);
  }
  std::memset(&putOptions_, 0, sizeof putOptions_);
  putOptions_.Signature = PYLPUTOPT_SIGNATURE;
  putOptions_.Version = 3;
  // The put takes effect at once: no unit of work would commit it.
  putOptions_.Options = PYLPOPT_NOSYNC;
  std::memset(&getOptions_, 0, sizeof getOptions_);
  getOptions_.Signature = PYLGETOPT_SIGNATURE;
  getOptions_.Version = 3;
  getOptions_.ReceiveOptions = PYLGOPT_WAIT | PYLGOPT_AUTOALLOC;
  getOptions_.WaitLen = waitInterval_;
  std::memset(&service_, 0, sizeof service_);
  service_.Signature = PYLSERVICE_SIGNATURE;
  service_.Version = 1;
  WUBCopyText(service_.ServiceName, sizeof service_.ServiceName, options_.sender);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_FileTransferDriver::checkNameFits(const char* option, const char* name,
                                                 size_t field) {
  if (std::strlen(name) < field) return WUB_Success;
  std::fprintf(out_, "%s parameter value \"%s\" is longer than the %zu bytes a name may have\n",
               option, name, field - 1);
  return WUB_BufferViolation;
}

WUB_Status WUB_FileTransferDriver::sendRequest() {
  RAS1_DEFINE_FUNCTION(trace);
  request_ = WUB_ClientMessage();
  response_ = WUB_ClientMessage();
  if (options_.sender == nullptr) {
    // A prebuilt request still needs the service it is put to.
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Source.BusinessService", "-s"));
  }
  // Cut to its field, a longer name would name another service or client.
  WUB_Status status = checkNameFits("-s", options_.sender, sizeof service_.ServiceName);
  if (status == WUB_Success && options_.clientName != nullptr)
    status = checkNameFits("-c", options_.clientName, sizeof(PYLAPPDEF::Name));
  if (status == WUB_Success) status = initializeVelaClient();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  request_.MsgBuffer.pBuffer = messageBuffer_.data();
  request_.MsgBuffer.BufLen = WUB_MESSAGE_BUFFER_SIZE;
  request_.MsgLen = static_cast<int32_t>(messageLength_);
  const HeldWaitTelling telling(out_);
  // The library wants a place for the theme a put profile may use; the
  // response is taken in the same one.
  if (!pylPutRequest(handle_, &service_, &request_, &putOptions_, noUnitOfWork(), &theme_)) {
    printVelaError("Error Sending Data");
    return WUB_TraceExit(&trace, __LINE__, WUB_SendMessageError);
  }
  if (request_.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(handle_, &request_.MsgBuffer);
  time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char stamp[32] = {};
  asctime_r(&local, stamp);
  std::fprintf(out_, "Data Submitted to %s at %.19s\n", options_.sender, stamp);
  // The results tell of the records sent, not of what took them.
  if (!(driverFlags_ & WUB_DRIVER_PREBUILT_XML) && options_.output != nullptr) {
    std::fprintf(out_,
                 "Message output: the file goes to \"%s\" as messages of its own, for an "
                 "application to take; a file transfer connector there rejects them\n",
                 options_.receiver);
  }
  // Shown before the wait, which may last hours.
  std::fflush(out_);
  if (!pylGetResponse(handle_, &response_, &getOptions_, noUnitOfWork(), &theme_)) {
    printVelaError("Error Receiving Data");
    // The put took effect at once: the sending connector has the request
    // and goes on with it. Only this wait for its results ended.
    if (lastErrorIs(PYLRC_TRANSPORT_UNAVAILABLE)) {
      std::fprintf(out_,
                   "The request stays with %s and its transfer goes on; its results are lost to "
                   "this client with its connection to the transport\n",
                   options_.sender);
    } else if (lastErrorIs(PYLRC_NO_MSG_AVAILABLE)) {
      // Nothing here tells a transfer under way (a receiving connector that
      // is down holds up the files) from a request a stopped sending
      // connector has not taken yet: both wait with it.
      std::fprintf(out_,
                   "No results from %s within the wait of %d seconds; the request stays with it: "
                   "a transfer it has begun goes on, and one it has not taken yet begins when it "
                   "runs\n",
                   options_.sender, static_cast<int>(waitInterval_ / 1000));
    }
    return WUB_TraceExit(&trace, __LINE__, WUB_SendMessageError);
  }
  const std::string text = response();
  std::fprintf(out_, "Response:  \"%.*s\"\n", static_cast<int>(text.size()), text.c_str());
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_FileTransferDriver::parseResults(int32_t* returnCode) {
  RAS1_DEFINE_FUNCTION(trace);
  *returnCode = WUB_UNKNOWN_RETURN_CODE;
  const char* data = static_cast<const char*>(response_.MsgBuffer.pBuffer);
  if (data == nullptr || response_.MsgLen <= 0) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  WUB_Status status = xml_->parseMessage(data, static_cast<uint32_t>(response_.MsgLen));
  const char* value = nullptr;
  uint32_t length = 0;
  if (status == WUB_Success) status = xml_->getStringValue("Results.ReturnCode", &value, &length);
  if (status == WUB_Success) {
    std::string name(value, length);
    *returnCode = getStatusCodeFromText(name.c_str());
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

void WUB_FileTransferDriver::printVelaError(const char* title) {
  std::fprintf(out_, "\n%s\n", title);
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  if (!pylGetLastError(&error)) {
    std::fprintf(out_, "Unable to access Vela error information.\n");
    return;
  }
  char text[512] = {};
  uint32_t length = sizeof text;
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &length);
  std::fprintf(out_, "\nVela Error Information:\n\n%s\n", text);
  if (error.Status == 2) {
    length = sizeof text;
    pylFormatError(&error.Sub, VELA_ERROR_ERROR_FULL, text, &length);
    std::fprintf(out_, "\nVela Sub Status Information:\n\n%s\n", text);
  }
}

bool WUB_FileTransferDriver::lastErrorIs(uint32_t code) {
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  if (!pylGetLastError(&error)) return false;
  return error.Main.ReturnCode == code || (error.Status == 2 && error.Sub.ReturnCode == code);
}

void WUB_FileTransferDriver::terminateVelaClient() {
  if (response_.MsgBuffer.Status & PYLBUFFER_LIBRARY) {
    pylFreeBuffer(handle_, &response_.MsgBuffer);
    response_.MsgBuffer = PYLBUFFER{};
  }
  if (handle_ == 0) return;
  if (!pylTerminate(&handle_)) printVelaError("Error Terminating Vela Client");
  handle_ = 0;
}
