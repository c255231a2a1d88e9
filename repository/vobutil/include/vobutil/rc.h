// VobRc: the outcome of an interface that reports instead of throwing: a
// code (0 success, -1 a failure without a particular code), a message
// (borrowed or an owned copy) and, when an error object set it, an owned
// clone of that error whose message it borrows.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil_export.h"

class VobError;

// A pointer to static text; messages given this way are borrowed.
struct VobStaticString {
  const char* text;
};

class VOBUTIL_EXPORT VobRc {
 public:
  enum Type { NORMAL = 0, NULL_RC = 1 };
  // 0 borrows the message pointer; anything else copies the text.
  enum CopyMsgOption { BORROW = 0, COPY = 1 };

  explicit VobRc(Type kind = NORMAL);
  VobRc(const VobRc& other);
  VobRc& operator=(const VobRc& other);
  ~VobRc();

  bool isOk() const { return code_ == 0; }
  bool isError() const { return code_ != 0; }
  int32_t getRc() const { return code_; }
  const char* getMsg() const { return message_; }
  const VobError* getErrorObj() const { return error_; }
  Type type() const { return kind_; }

  void setOk();
  void setRc(int32_t code);
  void setRc(int32_t code, const char* message, int option);
  void setRc(int32_t code, VobStaticString message);
  void setRc(int32_t code, const std::string& message);
  void setError() { code_ = -1; }
  void setError(const char* message, int option);
  void setError(const std::string& message) { setRc(-1, message); }
  void changeRc(int32_t code) { code_ = code; }
  void setErrorObj(const VobError& error);
  void setChecked() {}
  void setUnchecked() {}

 private:
  void clearMsg();
  void setMsg(const char* message, int option);
  void storeOwned(char* copy);
  void copyFrom(const VobRc& other);

  int32_t code_ = 0;
  bool messageOwned_ = false;
  const char* message_;
  Type kind_;
  VobError* error_ = nullptr;
};

class VOBUTIL_EXPORT VobNullRc : public VobRc {
 public:
  VobNullRc() : VobRc(NULL_RC) {}
};
