#include "vobutil/rc.h"

#include <cstring>
#include <new>

#include "vobutil/error.h"

namespace {

const char kEmpty[] = "";

// A copy the VobRc owns; taken before anything is dropped.
char* duplicate(const char* text, size_t length) {
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

VobRc::VobRc(Type kind) : message_(kEmpty), kind_(kind) {}

VobRc::VobRc(const VobRc& other) : message_(kEmpty), kind_(other.kind_) { copyFrom(other); }

VobRc& VobRc::operator=(const VobRc& other) {
  if (this == &other) return *this;
  clearMsg();
  kind_ = other.kind_;
  copyFrom(other);
  return *this;
}

VobRc::~VobRc() { clearMsg(); }

void VobRc::copyFrom(const VobRc& other) {
  if (other.error_) {
    setErrorObj(*other.error_);
    return;
  }
  code_ = other.code_;
  if (other.messageOwned_)
    storeOwned(duplicate(other.message_, std::strlen(other.message_)));
  else
    message_ = other.message_;
}

void VobRc::clearMsg() {
  delete error_;
  error_ = nullptr;
  if (messageOwned_) delete[] message_;
  messageOwned_ = false;
  message_ = kEmpty;
}

void VobRc::storeOwned(char* copy) {
  clearMsg();
  message_ = copy;
  messageOwned_ = true;
}

void VobRc::setMsg(const char* message, int option) {
  if (option == BORROW) {
    clearMsg();
    message_ = message ? message : kEmpty;
    return;
  }
  storeOwned(duplicate(message ? message : kEmpty, message ? std::strlen(message) : 0));
}

void VobRc::setOk() {
  clearMsg();
  code_ = 0;
}

void VobRc::setRc(int32_t code) {
  code_ = code;
  clearMsg();
}

void VobRc::setRc(int32_t code, const char* message, int option) {
  code_ = code;
  setMsg(message, option);
}

void VobRc::setRc(int32_t code, VobStaticString message) {
  code_ = code;
  clearMsg();
  message_ = message.text ? message.text : kEmpty;
}

void VobRc::setRc(int32_t code, const std::string& message) {
  code_ = code;
  storeOwned(duplicate(message.c_str(), std::strlen(message.c_str())));
}

void VobRc::setError(const char* message, int option) {
  code_ = -1;
  setMsg(message, option);
}

void VobRc::setErrorObj(const VobError& error) {
  VobError* clone = error.clone();
  clearMsg();
  error_ = clone;
  code_ = static_cast<int32_t>(clone->getReturnCode());
  message_ = clone->getErrorMessage();
}
