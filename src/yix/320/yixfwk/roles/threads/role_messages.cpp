#include "roles/threads/role_messages.h"

#include <algorithm>
#include <cstring>

#include "yixfw320/yix_component.h"
#include "yixfw320/yix_events.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_side_arrays.h"

namespace yixfwk {

HPYLILS attachILSData(const yixILSArray* methods, const yixVelaMessage& message, HPYLILS current) {
  if (!methods) return current;
  for (int i = 0; i < methods->getSize(); ++i) {
    const uint32_t method = methods->getMethod(i);
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    if (message.getILSData(method, &data, &length) != 0) continue;
    PYLILSOPT options{};
    options.Signature = PYLILSOPT_SIGNATURE;
    options.Version = 1;
    options.Method = method;
    options.DataBuf = PYLBUFFER{0, length, const_cast<uint8_t*>(data)};
    options.DataLen = length;
    HPYLILS handle = current;
    if (pylSetILSData(&options, &handle)) current = handle;
  }
  return current;
}

namespace {

bool isEmpty(const uint8_t* id) {
  return std::all_of(id, id + PYL_ID_SIZE, [](uint8_t b) { return b == 0; });
}

}  // namespace

const uint8_t* tidOf(const yixTriggerEvent& event) {
  const auto* t = dynamic_cast<const yixTransactionEvent*>(&event);
  return t ? t->tid : nullptr;
}

KString emsServiceOf(yixVelaComponent& component) {
  KString name;
  component.config()->getValueForName("VelaEMS", true, &name);
  return name;
}

void correlate(PYLPUTOPT& options, const PYLMSG_3& response, const uint8_t* requestId) {
  const uint8_t* id = response.CorrelId;
  if (isEmpty(id)) id = response.MsgId;
  if (isEmpty(id) && requestId) id = requestId;
  std::memcpy(options.CorrelId, id, PYL_ID_SIZE);
}

void collectILSData(HPYL connection, const yixILSArray* methods, HPYLILS handle,
                    yixVelaMessage& message) {
  if (!methods || handle == 0) return;
  for (int i = 0; i < methods->getSize(); ++i) {
    PYLILSOPT options{};
    options.Signature = PYLILSOPT_SIGNATURE;
    options.Version = 1;
    options.Method = methods->getMethod(i);
    if (!pylGetILSData(&options, handle)) continue;
    const auto* data = static_cast<const uint8_t*>(options.DataBuf.pBuffer);
    if (data && options.DataLen <= options.DataBuf.BufLen)
      message.addILSData(options.Method, data, options.DataLen);
    if (options.DataBuf.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(connection, &options.DataBuf);
  }
}

}  // namespace yixfwk
