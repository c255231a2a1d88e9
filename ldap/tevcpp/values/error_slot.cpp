#include "values/error_slot.h"

void ErrorSlot::fail(const char* message, int32_t code, const char* secondary) const {
  if (slot_ != nullptr) *slot_ = new DException(message, code, secondary);
}

void ErrorSlot::failLdap(const char* message, int32_t code, int32_t ldapResult) const {
  if (slot_ != nullptr) *slot_ = new DException(message, code, ldapResult);
}

void ErrorSlot::put(DException* error) const {
  if (slot_ != nullptr)
    *slot_ = error;
  else
    delete error;
}
