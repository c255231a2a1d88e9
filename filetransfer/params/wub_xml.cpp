#include "wub_xml.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "wub_escaped_text.h"
#include "wub_trace.h"
#include "zemphf/zem_access.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr uint32_t kAlreadyInitialized = 20406;
constexpr char kRoot[] = "VelaFileTransfer";

// The helper API addresses fields by dotted paths, as the request does.
std::string fieldPath(const char* dotted) { return dotted != nullptr ? dotted : ""; }

ZEMMSGOPT messageOptions() {
  ZEMMSGOPT opt{};
  opt.Signature = ZEMMSGOPT_SIGNATURE;
  opt.Version = 3;
  opt.Options = ZEMMSGOPT_STANDALONE;
  return opt;
}

ZEMERROR errorRecord() {
  ZEMERROR error{};
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  for (ZEMERRORINFO* info : {&error.Error, &error.Secondary}) {
    info->Signature = ZEMERRORINFO_SIGNATURE;
    info->Version = 2;
  }
  return error;
}

uint32_t lastErrorCode() {
  ZEMERROR error = errorRecord();
  return zemGetLastError(&error) ? error.Error.ReturnCode : 0;
}

}  // namespace

WUB_XML::~WUB_XML() {
  if (parsed_ != nullptr && !zemCloseHandle(&parsed_, nullptr, nullptr)) {
    consoleMessage("zemCloseHandle error\n");
  }
  destroyFileTransferMessage();
}

WUB_Status WUB_XML::initializeXML() {
  ZEMINITOPT opt{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
  if (zemInitialize(&opt, nullptr) || lastErrorCode() == kAlreadyInitialized) return WUB_Success;
  return WUB_InitXMLError;
}

WUB_Status WUB_XML::terminateXML() {
  zemTerminate(nullptr, nullptr);
  return WUB_Success;
}

const char* WUB_XML::fallbackResults() {
  return "<?xml version=\"1.0\"?>\n"
         "<VelaFileTransfer>\n"
         "  <Results>\n"
         "    <Status>Failed</Status>\n"
         "    <ReturnCode>WUB_XMLResultsError</ReturnCode>\n"
         "    <Explanation>An error occurred while attempting to construct the XML "
         "Results.</Explanation>\n"
         "  </Results>\n"
         "</VelaFileTransfer>\n";
}

WUB_Status WUB_XML::setXMLError(WUB_Status status, const char* api, int line) {
  RAS1_DEFINE_FUNCTION(trace);
  ZEMERROR error = errorRecord();
  if (!zemGetLastError(&error)) return setError(status, __FILE__, api, line);
  if (RAS1_Level(&trace) & WUB_TRACE_ERROR) {
    RAS1_Printf(&trace, __LINE__, "XML Error:   \"%s\"", error.Error.ErrorMessage);
  }
  return setError(status, __FILE__, api, line, static_cast<int32_t>(error.Error.ReturnCode), 0,
                  error.Error.ErrorMessage, nullptr, api);
}

WUB_Status WUB_XML::parseMessage(const char* data, uint32_t length, bool keepSpaces) {
  if (parsed_ != nullptr) zemCloseHandle(&parsed_, nullptr, nullptr);
  ZEMMSGOPT opt = messageOptions();
  if (keepSpaces) opt.Options |= ZEMMSGOPT_PRESERVE_XML_SPACES;
  if (data == nullptr ||
      !zemParseMessage(nullptr, data, static_cast<int32_t>(length), &opt, nullptr, &parsed_)) {
    parsed_ = nullptr;
    return setXMLError(WUB_XMLParseError, "zemParseMessage", __LINE__);
  }
  return WUB_Success;
}

WUB_Status WUB_XML::verifyValue(const char** value, uint32_t* length) {
  const char* text = *value;
  uint32_t n = length != nullptr ? *length : (text != nullptr ? std::strlen(text) : 0);
  bool blank = true;
  for (uint32_t i = 0; text != nullptr && i < n && blank; ++i) blank = text[i] == ' ';
  if (text == nullptr || blank) {
    *value = nullptr;
    if (length != nullptr) *length = 0;
    return WUB_XMLStringNotFound;
  }
  return WUB_Success;
}

WUB_Status WUB_XML::getStringValue(const char* path, const char** value, uint32_t* length) {
  RAS1_DEFINE_FUNCTION(trace);
  *value = nullptr;
  uint32_t n = 0;
  if (parsed_ == nullptr ||
      !zemGetString(parsed_, fieldPath(path).c_str(), value, &n, nullptr, nullptr)) {
    *value = nullptr;
    if (length != nullptr) *length = 0;
    return WUB_XMLStringNotFound;
  }
  if (length != nullptr) *length = n;
  WUB_Status status = verifyValue(value, &n);
  // Passwords are read like any value but never traced.
  const bool secret = path != nullptr && ZemFieldAccess::namesSecret(path);
  if (status == WUB_Success && !secret && (RAS1_Level(&trace) & WUB_TRACE_DETAIL)) {
    RAS1_Printf(&trace, __LINE__, "%s = %s", path, *value);
  }
  return status;
}

bool WUB_XML::holdsOnlyBlanks(const char* path) {
  if (parsed_ == nullptr) return false;
  const char* value = nullptr;
  uint32_t n = 0;
  // An empty element may give no text at all, but it is there.
  if (!zemGetString(parsed_, fieldPath(path).c_str(), &value, &n, nullptr, nullptr) ||
      value == nullptr)
    return getArrayLength(path) > 0;
  for (uint32_t i = 0; i < n; ++i)
    if (value[i] != ' ' && value[i] != '\t' && value[i] != '\r' && value[i] != '\n') return false;
  return true;
}

uint32_t WUB_XML::getArrayLength(const char* path) {
  uint32_t length = 0;
  if (parsed_ == nullptr ||
      !zemGetArrayLength(parsed_, fieldPath(path).c_str(), &length, nullptr, nullptr)) {
    return 0;
  }
  return length;
}

WUB_Status WUB_XML::getArray(const char* path) {
  values_.clear();
  next_ = 0;
  uint32_t count = getArrayLength(path);
  for (uint32_t i = 0; i < count; ++i) {
    ZEMHANDLE field = nullptr;
    const char* value = nullptr;
    if (!zemGetField(parsed_, fieldPath(path).c_str(), static_cast<int32_t>(i), nullptr, nullptr,
                     &field) ||
        !zemGetString(field, nullptr, &value, nullptr, nullptr, nullptr)) {
      values_.clear();
      return setXMLError(WUB_XMLStringNotFound, "zemGetString", __LINE__);
    }
    values_.push_back(value);
  }
  return WUB_Success;
}

WUB_Status WUB_XML::getArrayValue(const char** value) {
  if (next_ >= values_.size()) {
    *value = nullptr;
    return WUB_EndOfList;
  }
  *value = values_[next_++];
  return WUB_Success;
}

WUB_Status WUB_XML::getArrayPosition(const char* path, uint32_t index) {
  element_ = nullptr;
  if (parsed_ == nullptr ||
      !zemGetField(parsed_, fieldPath(path).c_str(), static_cast<int32_t>(index), nullptr, nullptr,
                   &element_)) {
    element_ = nullptr;
    return setXMLError(WUB_XMLParseError, "zemGetField", __LINE__);
  }
  return WUB_Success;
}

WUB_Status WUB_XML::getArrayElementValue(const char* name, const char** value, uint32_t* length) {
  *value = nullptr;
  uint32_t n = 0;
  if (element_ == nullptr ||
      !zemGetString(element_, fieldPath(name).c_str(), value, &n, nullptr, nullptr)) {
    *value = nullptr;
    if (length != nullptr) *length = 0;
    return WUB_XMLStringNotFound;
  }
  if (length != nullptr) *length = n;
  return verifyValue(value, &n);
}

WUB_Status WUB_XML::createFileTransferMessage(bool withResults) {
  destroyFileTransferMessage();
  ZEMMSGOPT opt = messageOptions();
  if (!zemCreateMessage(kRoot, &opt, nullptr, &created_)) {
    created_ = nullptr;
    return setXMLError(WUB_XMLCreateMsgError, "zemCreateMessage", __LINE__);
  }
  for (const char* section : {"Source", "Destination", "Options", "Results"}) {
    if (!withResults && std::strcmp(section, "Results") == 0) continue;
    if (!zemSetString(created_, section, "", 0, nullptr, nullptr)) {
      return setXMLError(WUB_XMLCreateMsgError, "zemSetString", __LINE__);
    }
  }
  return WUB_Success;
}

WUB_Status WUB_XML::destroyFileTransferMessage() {
  if (haveWritten_) {
    if (!zemFreeBuffer(&written_, nullptr, nullptr)) {
      setXMLError(WUB_XMLFreeBufferError, "zemFreeBuffer", __LINE__);
    }
    haveWritten_ = false;
  }
  if (created_ != nullptr && !zemCloseHandle(&created_, nullptr, nullptr)) {
    setXMLError(WUB_XMLCloseHandleError, "zemCloseHandle", __LINE__);
  }
  created_ = nullptr;
  // The texts of a large set go with their message.
  std::string().swap(fileResults_);
  std::string().swap(withFileResults_);
  haveFileResults_ = false;
  fileResultsReleased_ = false;
  fileWriter_.reset();
  return WUB_Success;
}

WUB_Status WUB_XML::setAt(ZEMHANDLE handle, const std::string& path, const char* value) {
  if (value == nullptr) return WUB_Success;
  if (!zemSetString(handle, path.c_str(), value, -1, nullptr, nullptr)) {
    return setXMLError(WUB_SetStringError, "zemSetString", __LINE__);
  }
  return WUB_Success;
}

WUB_Status WUB_XML::setResultAt(ZEMHANDLE handle, const std::string& path, const char* value) {
  WUB_Status status = setAt(handle, path, value);
  // A name or detail that is not text in the process code page still gets
  // into the results, its stray bytes escaped: UTF-8 kept first, then ASCII
  // alone for a code page that lacks it.
  for (const bool keepUtf8 : {true, false}) {
    if (status != WUB_SetStringError) break;
    const std::string escaped = WUB_EscapedText(value, keepUtf8);
    if (escaped != value) status = setAt(handle, path, escaped.c_str());
  }
  return status;
}

WUB_Status WUB_XML::setEach(const char* section,
                            std::initializer_list<std::pair<const char*, const char*>> values) {
  if (created_ == nullptr) return WUB_NoHandle;
  for (const auto& [name, value] : values) {
    const std::string path = std::string(section) + "." + fieldPath(name);
    WUB_Status status = setAt(created_, path, value);
    if (status != WUB_Success) {
      // The element is named, so that a requester knows which value failed.
      const std::string why = getLastErrorValue() != nullptr ? getLastErrorValue() : "";
      return setError(status, __FILE__, "setEach", __LINE__, getLastNativeError(), 0, path.c_str(),
                      why.c_str(), "zemSetString");
    }
  }
  return WUB_Success;
}

WUB_Status WUB_XML::insertFileTransferFileParms(const char* section, const char* businessService,
                                                const char* filename, const char* path,
                                                const char* userid, const char* password) {
  return setEach(section, {{"BusinessService", businessService},
                           {"Filename", filename},
                           {"Path", path},
                           {"Userid", userid},
                           {"Password", password}});
}

WUB_Status WUB_XML::insertFileTransferOptions(
    const char* compress, const char* output, const char* delimiter, const char* delimiterFormat,
    const char* recordSize, const char* mode, const char* append, const char* recursive,
    const char* expiry, const char* messageFormatName, const char* senderNotifyResults,
    const char* record, const char* persistMessages, const char* checkpointInterval) {
  return setEach("Options", {{"Mode", mode},
                             {"Mode.Record", record},
                             {"Append", append},
                             {"Compress", compress},
                             {"Expiry", expiry},
                             {"PersistMessages", persistMessages},
                             {"Recursive", recursive},
                             {"Output", output},
                             {"Delimiter", delimiter},
                             {"DelimiterFormat", delimiterFormat},
                             {"RecordSize", recordSize},
                             {"MessageFormatName", messageFormatName},
                             {"SenderNotifyResults", senderNotifyResults},
                             {"CheckpointInterval", checkpointInterval}});
}

WUB_Status WUB_XML::insertFileTransferOS390Options(
    const char* recfm, const char* unit, const char* dsorg, const char* volumeSerial,
    const char* allocationUnit, const char* primary, const char* secondary, const char* blockSize,
    const char* recordLength, const char* directoryBlocks, const char* managementClass,
    const char* storageClass, const char* disposition) {
  return setEach("Destination.DatasetAllocation", {{"RECFM", recfm},
                                                   {"UNIT", unit},
                                                   {"DSORG", dsorg},
                                                   {"VOLSER", volumeSerial},
                                                   {"ALLOCUNIT", allocationUnit},
                                                   {"PRIMARY", primary},
                                                   {"SECONDARY", secondary},
                                                   {"BLKSIZE", blockSize},
                                                   {"LRECL", recordLength},
                                                   {"DIRBLOCKS", directoryBlocks},
                                                   {"MGMTCLASS", managementClass},
                                                   {"STORCLASS", storageClass},
                                                   {"DISP", disposition}});
}

WUB_Status WUB_XML::insertFileTransferOverallResults(WUB_Status status, const char* relatedInfo) {
  WUB_Status result = setEach("Results", {{"Status", status != WUB_Success ? "Failed" : "Success"},
                                          {"ReturnCode", getStatusText(status)},
                                          {"Explanation", getStatusMessage(status)}});
  if (result != WUB_Success || relatedInfo == nullptr) return result;
  return setResultAt(created_, "Results.RelatedInfo", relatedInfo);
}

WUB_Status WUB_XML::insertFileTransferFileResults(const char* filename, const char* statusName,
                                                  const char* explanation, const char* errorValue,
                                                  const char* errorInfo, uint32_t fileSize,
                                                  uint32_t datagrams, uint32_t index) {
  filePositioned_ = false;
  if (created_ == nullptr) return WUB_NoHandle;
  uint32_t length = 0;
  zemGetArrayLength(created_, "Results.Filelist.File", &length, nullptr, nullptr);
  if (index >= length &&
      !zemSetArrayLength(created_, "Results.Filelist.File", index + 1, nullptr, nullptr)) {
    return WUB_Success;  // the element cannot be positioned: nothing is written
  }
  ZEMHANDLE file = nullptr;
  if (!zemGetField(created_, "Results.Filelist.File", static_cast<int32_t>(index), nullptr, nullptr,
                   &file)) {
    return WUB_Success;
  }
  filePositioned_ = true;
  char size[16], count[16];
  // Unsigned: a file past 2 GiB would read as a negative size.
  std::snprintf(size, sizeof size, "%" PRIu32, fileSize);
  std::snprintf(count, sizeof count, "%" PRIu32, datagrams);
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"Filename", filename},
                                    {"Filesize", size},
                                    {"Datagrams", count},
                                    {"ReturnCode", statusName},
                                    {"Explanation", explanation},
                                    {"ErrorValue", errorValue},
                                    {"ErrorInfo", errorInfo}}) {
    WUB_Status status = setResultAt(file, name, value);
    if (status != WUB_Success) return status;
  }
  return WUB_Success;
}

WUB_Status WUB_XML::getFileTransferMessage(const char** data, uint32_t* length, bool native) {
  *data = nullptr;
  *length = 0;
  if (created_ == nullptr) return WUB_NoHandle;
  if (haveFileResults_) {
    WUB_Status status = extractWithFileResults(native);
    if (status != WUB_Success) return status;
    *data = withFileResults_.data();
    *length = static_cast<uint32_t>(withFileResults_.size());
    return WUB_Success;
  }
  WUB_Status status = extractMessage(native);
  if (status != WUB_Success) return status;
  *data = written_.Buffer;
  *length = written_.DataLength;
  return WUB_Success;
}

WUB_Status WUB_XML::extractMessage(bool native) {
  RAS1_DEFINE_FUNCTION(trace);
  if (haveWritten_) {
    zemFreeBuffer(&written_, nullptr, nullptr);
    haveWritten_ = false;
  }
  ZEMEXTOPT opt{};
  opt.Signature = ZEMEXTOPT_SIGNATURE;
  opt.Version = 2;
  opt.Options = ZEMEXTOPT_AUTO_ALLOC;
  if (native) {
    std::strcpy(opt.Encoding.CodePage, "NATIVE");
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
      RAS1_Printf(&trace, __LINE__, "XML in native codepage");
  }
  written_ = ZEMBUFFER{};
  written_.Signature = ZEMBUFFER_SIGNATURE;
  written_.Version = 1;
  written_.Owner = ZEMBUFFER_OWNER_LIBRARY;
  if (!zemExtractMessageData(created_, &opt, &written_, nullptr)) {
    return setXMLError(WUB_XMLExtractMsgError, "zemExtractMessageData", __LINE__);
  }
  haveWritten_ = true;
  return WUB_Success;
}

WUB_Status WUB_XML::setMessageString(const char* path, const char* value) {
  if (created_ == nullptr) return WUB_NoHandle;
  return setAt(created_, fieldPath(path), value);
}

WUB_Status WUB_XML::setMessageString(const char* section, const char* subsection, const char* name,
                                     const char* value) {
  std::string path;
  if (section != nullptr) path = std::string(section) + ".";
  if (section != nullptr && subsection != nullptr) path += std::string(subsection) + ".";
  path += name != nullptr ? name : "";
  return setMessageString(path.c_str(), value);
}

// Every element the helper library counts as a secret ("Password",
// "TargetPassword", any case) has its content masked up to its own end tag,
// or to the end of a text cut short.
std::string WUB_XML::maskedXML(const char* text, uint32_t length) {
  std::string out(text != nullptr ? text : "", text != nullptr ? length : 0);
  const std::string_view mask = ZemFieldAccess::SECRET_MASK;
  for (size_t at = out.find('<'); at != std::string::npos; at = out.find('<', at)) {
    const size_t nameEnd = out.find_first_of(" \t\r\n/>", at + 1);
    if (nameEnd == std::string::npos) break;
    const std::string name = out.substr(at + 1, nameEnd - at - 1);
    at = nameEnd;
    // End tags, declarations and comments name no element to mask.
    if (name.empty() || name[0] == '?' || name[0] == '!' || !ZemFieldAccess::namesSecret(name))
      continue;
    const size_t open = out.find('>', nameEnd);
    if (open == std::string::npos) break;
    at = open + 1;
    if (out[open - 1] == '/') continue;  // an empty element
    size_t close = out.find("</" + name, at);
    if (close == std::string::npos) close = out.size();
    out.replace(at, close - at, mask);
    at += mask.size();
  }
  return out;
}

void WUB_XML::traceXML(const char* text, uint32_t length) {
  RAS1_DEFINE_FUNCTION(trace);
  if (!(RAS1_Level(&trace) & WUB_TRACE_DETAIL)) return;
  std::string masked = maskedXML(text, length);
  RAS1_Printf(&trace, __LINE__, "%-33s\"%.*s\"", "XML:", static_cast<int>(masked.size()),
              masked.c_str());
}
