// The out-parameter convention of the API's DException** arguments.
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/dexception.h"

// Helpers with access to DException's private constructors.
class ErrorSlot {
 public:
  explicit ErrorSlot(DException** slot) : slot_(slot) {}
  // The operation goes ahead: the slot holds none.
  void clear() const {
    if (slot_ != nullptr) *slot_ = nullptr;
  }
  // A failure found by the library itself.
  void fail(const char* message, int32_t code, const char* secondary) const;
  // A failure with the LDAP result code behind it, and what the system said.
  void failLdap(const char* message, int32_t code, int32_t ldapResult,
                std::string detail = {}) const;
  // A failure found by the library, with what the system said.
  void failWith(const char* message, int32_t code, const char* secondary, std::string detail) const;
  // Hands an error made elsewhere to the slot, or frees it without one.
  void put(DException* error) const;
  DException** get() const { return slot_; }
  bool wanted() const { return slot_ != nullptr; }

 private:
  DException** slot_;
};
