// VobErrorFull: names, place of the raise, detail, and the message and
// location texts built from them on request.
#include <cstring>
#include <new>

#include "vobutil/error.h"
#include "vobutil/pool_ctrl.h"

namespace {

VobMutex& errorTextMutex() {
  static VobPoolCtrl ctrl;
  static VobMutex buildMutex;
  return vobPoolGet<VobMutex>(ctrl, buildMutex, vobUtilPoolList(), [] { return new VobMutex; });
}

void appendNumber(std::string& text, uint32_t value) { text += std::to_string(value); }

}  // namespace

VobErrorFull::VobErrorFull() = default;

VobErrorFull::VobErrorFull(uint32_t returnCode, const char* returnCodeName, uint32_t failedLayer,
                           const char* failedLayerName, uint32_t reason, const char* reasonName,
                           uint32_t position, ErrorType errorType, uint32_t line,
                           const char* function, const char* fileVersion, const char* file,
                           const char* build, const std::string& detail, const VobError* secondary)
    : VobErrorFull() {
  setReturnCode(returnCode, returnCodeName);
  setFailedLayer(failedLayer, failedLayerName);
  setReason(reason, reasonName);
  setPosition(position);
  setErrorType(errorType);
  setLine(line);
  setFunction(function);
  setFileVersion(fileVersion);
  setFile(file);
  setBuild(build);
  setErrString(detail);
  setSecondary(secondary);
}

VobErrorFull::VobErrorFull(const VobErrorFull& other) : VobError(other) { copyFullFields(other); }

VobErrorFull& VobErrorFull::operator=(const VobErrorFull& other) {
  if (this == &other) return *this;
  VobError::operator=(other);
  copyFullFields(other);
  return *this;
}

VobErrorFull::~VobErrorFull() = default;

void VobErrorFull::copyFullFields(const VobErrorFull& other) {
  std::memcpy(returnCodeName_, other.returnCodeName_, kNameWidth);
  std::memcpy(reasonName_, other.reasonName_, kNameWidth);
  std::memcpy(failedLayerName_, other.failedLayerName_, kNameWidth);
  line_ = other.line_;
  std::memcpy(function_, other.function_, kFunctionWidth);
  std::memcpy(fileVersion_, other.fileVersion_, kFileVersionWidth);
  std::memcpy(file_, other.file_, kFileWidth);
  detail_ = other.detail_;
  std::memcpy(build_, other.build_, kBuildWidth);
  setMods(true);
}

void VobErrorFull::setStr(char* field, const char* text, size_t width) {
  const size_t length = text ? strnlen(text, width - 1) : 0;
  std::memset(field, 0, width);
  if (length) std::memcpy(field, text, length);
  setMods(true);
}

void VobErrorFull::setReturnCode(uint32_t code, const char* name) {
  VobError::setReturnCode(code);
  setStr(returnCodeName_, name, kNameWidth);
}

void VobErrorFull::setFailedLayer(uint32_t layer, const char* name) {
  VobError::setFailedLayer(layer);
  setStr(failedLayerName_, name, 4);  // the layer's prefix: "VOBOP_REPOSITORY" is kept as "VOB"
}

void VobErrorFull::setReason(uint32_t reason, const char* name) {
  VobError::setReason(reason);
  setStr(reasonName_, name, kNameWidth);
}

void VobErrorFull::setLine(uint32_t line) {
  line_ = line;
  setMods(true);
}

void VobErrorFull::setFunction(const char* function) {
  setStr(function_, function, kFunctionWidth);
}
void VobErrorFull::setFileVersion(const char* version) {
  setStr(fileVersion_, version, kFileVersionWidth);
}
void VobErrorFull::setBuild(const char* build) { setStr(build_, build, kBuildWidth); }

void VobErrorFull::setErrString(const std::string& detail) {
  detail_ = detail;
  setMods(true);
}

void VobErrorFull::setFile(const char* path) {
  const char* base = path ? path : "";
  for (const char* p = base; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  setStr(file_, base, kFileWidth);
}

const char* VobErrorFull::errorTypeName(uint32_t type) {
  switch (type) {
    case CRITICAL:
      return "CRITICAL";
    case ERROR:
      return "ERROR";
    case TRANSIENT:
      return "TRANSIENT";
    case API:
      return "API";
    default:
      return "Unknown";
  }
}

const char* VobErrorFull::getErrorTypeName() const { return errorTypeName(getErrorType()); }

void VobErrorFull::checkMods() const {
  if (!hasMods()) return;
  std::lock_guard lock(errorTextMutex());
  if (!hasMods()) return;
  auto* self = const_cast<VobErrorFull*>(this);
  try {
    std::string message;
    if (returnCodeName_[0]) {
      message = returnCodeName_;
    } else {
      message = "ReturnCode(";
      appendNumber(message, getReturnCode());
      message += ")";
    }
    message += " ";
    const std::string reasonText =
        reasonName_[0] ? std::string(reasonName_) : std::to_string(getReason());
    if (!failedLayerName_[0]) {
      message += "Layer(";
      appendNumber(message, getFailedLayer());
      message += ") Reason(" + reasonText + ")";
    } else if (getReason() != 0) {
      message += std::string(failedLayerName_) + "(" + reasonText + ")";
    }
    message += " Pos(";
    appendNumber(message, getPosition());
    message += std::string(") ErrorType(") + getErrorTypeName() + "),\n";
    message += getErrString();

    std::string location = std::string("From (") + function_ + "), Line(";
    appendNumber(location, line_);
    location += std::string(") in module (") + file_ + ") Build(" + build_ + ") Version(" +
                fileVersion_ + ")";
    message_.swap(message);
    location_.swap(location);
    self->setMods(false);
  } catch (const std::bad_alloc&) {
    message_.clear();
    location_.clear();
    try {
      self->setMods(false);
    } catch (const VobError&) {
      // The mark stays; the texts are built again on the next request.
    }
  } catch (const VobError&) {
    message_.clear();
    location_.clear();
  }
}

const char* VobErrorFull::getErrorMessage() const {
  checkMods();
  return message_.empty() ? "Can't create error message: Out of memory." : message_.c_str();
}

const char* VobErrorFull::getLocation() const {
  checkMods();
  return location_.c_str();
}

VobError* VobErrorFull::clone() const { return new VobErrorFull(*this); }
void VobErrorFull::raise() const { throw VobErrorFull(*this); }

VobError VobErrorFull::getOutOfMem() {
  return VobError(VOBRC_OUT_OF_MEMORY, 0, 0, 0, CRITICAL, "", "", nullptr);
}

void VobErrorFull::throwBadAlloc() { throw getOutOfMem(); }
