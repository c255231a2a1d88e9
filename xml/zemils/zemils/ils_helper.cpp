#include "zemils/ils_helper.h"

#include <string>

#include "vobutil/error.h"
#include "zemils/ils_error_text.h"
#include "zemils/ils_log.h"

RAS1_DEFINE_UNIT("zemilshp");
ZEMILS_DEFINE_LOG(g_log);

namespace {

using DirLookUp = int32_t (*)(HPYL, PYLDIRSEARCHREQ_1*, PYLDIRSEARCHRES_1*);
using DirGetItem = int32_t (*)(HPYL, const PYLDIRITEMREQ_1*, PYLBUFFER*);

void logError(const VobError& error) {
  const char* message = error.getErrorMessage();
  zemIlsLog(g_log, ZEMILS_LOG_ERROR, std::string("!!! Error - ") + (message ? message : ""));
  const char* location = error.getLocation();
  zemIlsLog(g_log, ZEMILS_LOG_ERROR, std::string("!!! Error - ") + (location ? location : ""));
}

}  // namespace

ZemIlsHelper::ZemIlsHelper(PYLXCTL* control)
    : control_(control), services_(control->CoreServices), handle_(control->hPyl) {}

template <class F>
F ZemIlsHelper::service(uint32_t slot) const {
  return reinterpret_cast<F>(services_[slot]);
}

void* ZemIlsHelper::alloc(uint32_t size, ZemIlsAllocType type) const {
  void* block = nullptr;
  if (!service<PYLCS_BUFFERALLOC>(PYLCS_BUFFER_ALLOC)(handle_, type, size, &block)) return nullptr;
  return block;
}

void ZemIlsHelper::free(void* block) const {
  service<PYLCS_BUFFERRELEASE>(PYLCS_BUFFER_RELEASE)(handle_, block);
}

int32_t ZemIlsHelper::dirLookUp(PYLDIRSEARCHREQ_1& request, PYLDIRSEARCHRES_1& result) const {
  request.Options = PYLDOPT_USE_VELA_BASE;
  return service<DirLookUp>(PYLCS_DIR_LOOKUP)(handle_, &request, &result);
}

int32_t ZemIlsHelper::dirGetItem(PYLDIRITEMREQ_1& request, PYLBUFFER& item) const {
  return service<DirGetItem>(PYLCS_DIR_GET_ITEM)(handle_, &request, &item);
}

uintptr_t ZemIlsHelper::setThreadCtx(uintptr_t word) const {
  const uintptr_t previous = control_->ThreadContext;
  control_->ThreadContext = word;
  return previous;
}

uintptr_t ZemIlsHelper::threadCtx() const { return control_->ThreadContext; }

uintptr_t ZemIlsHelper::setHandleCtx(uintptr_t word) const {
  const uintptr_t previous = control_->HandleContext;
  control_->HandleContext = word;
  return previous;
}

uintptr_t ZemIlsHelper::handleCtx() const { return control_->HandleContext; }

void ZemIlsHelper::setError(const VobErrorFull& error) const {
  logError(error);
  const std::string text = zemIlsErrorText(error.getReturnCodeName(), error.getErrString());
  service<PYLCS_RECORDERROR>(PYLCS_RECORD_ERROR)(
      error.getReturnCode(), error.getFailedLayer(), error.getReason(),
      static_cast<int32_t>(error.getPosition()), error.getErrorType(),
      static_cast<int32_t>(error.getLine()), error.getFunction(), error.getFileVersion(),
      error.getFile(), text.c_str());
}

void ZemIlsHelper::setError(const VobError& error) const {
  if (const auto* full = dynamic_cast<const VobErrorFull*>(&error)) return setError(*full);
  logError(error);
  const char* message = error.getErrorMessage();
  service<PYLCS_RECORDERROR>(PYLCS_RECORD_ERROR)(
      error.getReturnCode(), error.getFailedLayer(), error.getReason(),
      static_cast<int32_t>(error.getPosition()), error.getErrorType(), 1, "", "", "",
      message ? message : "");
}

void ZemIlsHelper::setBadAlloc() const {
  const VobError error = VobErrorFull::getOutOfMem();
  const char* message = error.getErrorMessage();
  service<PYLCS_RECORDERROR>(PYLCS_RECORD_ERROR)(
      error.getReturnCode(), error.getFailedLayer(), error.getReason(),
      static_cast<int32_t>(error.getPosition()), error.getErrorType(), 1, "", "", "",
      message ? message : "");
}
