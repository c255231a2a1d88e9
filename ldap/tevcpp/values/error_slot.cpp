/*
 * Creates errors and stores them through the caller's DException pointer, doing nothing when no
 * slot was given.
 */
#include "values/error_slot.h"

void ErrorSlot::fail(const char* message, int32_t code, const char* secondary) const {
  // The pointer already in the slot is overwritten, not freed.
  if (slot_ != nullptr) *slot_ = new DException(message, code, secondary);
}

void ErrorSlot::failLdap(const char* message, int32_t code, int32_t ldapResult,
                         std::string detail) const {
  if (slot_ == nullptr) return;
  *slot_ = new DException(message, code, ldapResult);
  (*slot_)->detail = std::move(detail);
}

void ErrorSlot::failWith(const char* message, int32_t code, const char* secondary,
                         std::string detail) const {
  if (slot_ == nullptr) return;
  *slot_ = new DException(message, code, secondary);
  (*slot_)->detail = std::move(detail);
}

// Takes ownership of error: afterwards it belongs to the slot's holder or is gone.
void ErrorSlot::put(DException* error) const {
  if (slot_ != nullptr)
    *slot_ = error;
  else
    delete error;
}
