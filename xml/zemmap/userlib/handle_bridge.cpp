#include "userlib/handle_bridge.h"

#include "zemhf/zem_hf_handles.h"
#include "zemhf/zemhf.h"
#include "zemphf/zem_access.h"

void zemUfResetLastError() { zemHfResetError(); }

std::string zemUfLastErrorText() {
  ZEMERROR error{};
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = error.Secondary.Version = 2;
  if (zemGetLastError(&error) == 0) return std::string();
  error.Error.ErrorMessage[ZEMERROR_MESSAGE_LENGTH] = '\0';
  return error.Error.ErrorMessage;
}

ZEMFUNHANDLE zemUfOpenHandle(const ZemDcObjectRef& value) {
  auto* container = new ZemCFieldContainer(new ZemMessage(ZemMessageAccess::fromObject(value)));
  return container->handle();
}

ZemDcObjectRef zemUfHandleValue(ZEMFUNHANDLE handle) {
  const ZemCFieldContainer* container = ZemCFieldContainer::lookup(handle);
  if (container == nullptr || container->field() == nullptr) return ZemDcObjectRef();
  return ZemFieldAccess::getObject(*container->field());
}

void zemUfCloseHandle(ZEMFUNHANDLE handle) {
  ZEMHANDLE closing = handle;
  zemCloseHandle(&closing, nullptr, nullptr);
}
