#include <cstring>

#include "ear_state.h"
#include "pyl/pyl_transport.h"
#include "yixerf/yixerf.h"

namespace yixear {
namespace {

constexpr uint32_t kErrorType = 2;
constexpr uint32_t kQueueDefinitionVersion = 1;
constexpr uint32_t kQueueOutputOptions = 17;

using QueueOpen = int32_t (*)(HPYL, PYLROUTEDEF*, HSTOREQ*);
using QueuePut = int32_t (*)(HPYL, HSTOREQ, PYLPUTOPT*, PYLSECDEF*, PYLMSG*);
using QueueClose = int32_t (*)(HPYL, HSTOREQ*);

}  // namespace

void* CoreServices::allocate(uint32_t size) const {
  void* data = nullptr;
  auto alloc = reinterpret_cast<PYLCS_BUFFERALLOC>(ctl_->CoreServices[PYLCS_BUFFER_ALLOC]);
  if (!alloc || !alloc(ctl_->hPyl, 0, size, &data)) return nullptr;
  return data;
}

void CoreServices::release(void* data) const {
  auto free = reinterpret_cast<PYLCS_BUFFERRELEASE>(ctl_->CoreServices[PYLCS_BUFFER_RELEASE]);
  if (data && free) free(ctl_->hPyl, data);
}

void CoreServices::refuse(uint32_t returnCode, uint32_t reason, int32_t position,
                          const char* text) const {
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl_->CoreServices[PYLCS_RECORD_ERROR]);
  if (record)
    record(returnCode, kUserOperation, reason, position, kErrorType, __LINE__, "yixEARAnalyse",
           "0320", "Inline service", text);
}

bool CoreServices::putToStorageQueue(const char* queue, const char* text, uint32_t length) const {
  if (ctl_->InterfaceLevel <= 3) return false;
  auto open = reinterpret_cast<QueueOpen>(ctl_->CoreServices[PYLCS_QUEUE_OPEN]);
  auto put = reinterpret_cast<QueuePut>(ctl_->CoreServices[PYLCS_QUEUE_PUT]);
  auto close = reinterpret_cast<QueueClose>(ctl_->CoreServices[PYLCS_QUEUE_CLOSE]);
  if (!open || !put || !close) return false;
  PYLROUTEDEF definition{};
  definition.Version = kQueueDefinitionVersion;
  definition.Options = kQueueOutputOptions;
  std::strncpy(definition.QueueName, queue, sizeof definition.QueueName - 1);
  HSTOREQ handle = 0;
  if (!open(ctl_->hPyl, &definition, &handle)) return false;
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  // Outside any unit of work: nobody commits on the exit's behalf, so the
  // profile's syncpoint default would lose the text.
  options.Options = PYLPOPT_NOSYNC;
  PYLMSG message = yixStringMessage(const_cast<char*>(text), length);
  const bool put_ = put(ctl_->hPyl, handle, &options, nullptr, &message) != 0;
  close(ctl_->hPyl, &handle);
  return put_;
}

}  // namespace yixear
