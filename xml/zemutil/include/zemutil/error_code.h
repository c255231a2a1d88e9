// ZemErrorCode: the light result of the codecs and the COBOL decimal
// descriptor. Empty means success; otherwise a small code whose message
// comes from a fixed table, optionally completed by an argument text.
#pragma once

#include <memory>
#include <string>

#include "zem_export.h"

// Codes with a table text.
enum ZemErrorCodeValue : int {
  ZEMEC_OK = 0,
  ZEMEC_CBL_TYPE_MISSING = 1,
  ZEMEC_CBL_TYPE_WRONG = 2,
  ZEMEC_CBL_SIGN_WRONG = 3,
  ZEMEC_CBL_ENCODING_WRONG = 4,
  ZEMEC_CBL_DIGITS_WRONG = 5,
  ZEMEC_CBL_POINT_NEGATIVE = 6,
  ZEMEC_CBL_NEGATIVE_SCALE = 7,
  ZEMEC_CBL_POSITIVE_SCALE = 8,
  ZEMEC_CBL_POINT_SCALE_MISMATCH = 9,
  ZEMEC_CBL_POINT_TOO_LARGE = 10,
  ZEMEC_CBL_PACKED_SIGN = 11,
  ZEMEC_CBL_NEGATIVE_UNSIGNED = 12,
  ZEMEC_CBL_NUMBER_TOO_BIG = 13,
  ZEMEC_CBL_WRONG_DIGIT = 14,
  ZEMEC_CBL_WRONG_WIDTH = 15,
  ZEMEC_CBL_WRONG_SIGN = 16,
  ZEMEC_CBL_PATTERN_WRONG = 17,
  ZEMEC_CBL_PATTERN_P_MIDDLE = 18,
  ZEMEC_CBL_PATTERN_MULTIPLE_V = 19,
  ZEMEC_CBL_PATTERN_MULTIPLE_P = 20,
  ZEMEC_CBL_PATTERN_INVALID_SYMBOL = 21,
  ZEMEC_CBL_PATTERN_S_NOT_FIRST = 22,
  ZEMEC_CBL_TOO_WIDE = 23,
  ZEMEC_BASE64_INVALID_SYMBOL = 24,
  ZEMEC_BASE64_UNEXPECTED_END = 25,
  ZEMEC_HEX_ODD_DIGITS = 26,
  ZEMEC_HEX_INVALID_SYMBOL = 27,
  ZEMEC_MULTIBYTE_CODEPAGE = 28,
  ZEMEC_UNSUPPORTED_CODEPAGE = 29,
  ZEMEC_CODEPAGE_FAILED = 30,
  // Codes outside the table: their message is the argument text.
  ZEMEC_LENGTH_INVALID = 31,
  ZEMEC_NUMBER_TEXT_INVALID = 32,
};

// The message table text of a code (empty outside 0 to 30).
ZEM_EXPORT const char* zemErrorCodeText(int code);

class ZEM_EXPORT ZemErrorCodeImpl {
 public:
  explicit ZemErrorCodeImpl(int code) : code_(code) {}
  virtual ~ZemErrorCodeImpl();
  // The table text of the code.
  virtual std::string getString() const;
  virtual ZemErrorCodeImpl* clone() const;
  int getCode() const { return code_; }

 private:
  int code_;
};

// A code with an argument: the argument replaces the first "%1" of the
// table text, or is appended to it; outside the table it is the message.
class ZEM_EXPORT ZemErrorCodeArgImpl : public ZemErrorCodeImpl {
 public:
  ZemErrorCodeArgImpl(int code, std::string argument)
      : ZemErrorCodeImpl(code), argument_(std::move(argument)) {}
  std::string getString() const override;
  ZemErrorCodeImpl* clone() const override;

 private:
  std::string argument_;
};

class ZEM_EXPORT ZemErrorCode {
 public:
  // Code 0 holds nothing; any other code is held without argument.
  ZemErrorCode(int code = 0);  // NOLINT: a code converts to its result
  // Always holds the code with its argument, also code 0.
  ZemErrorCode(int code, const std::string& argument);
  // Adopts the implementation object (null holds nothing).
  explicit ZemErrorCode(ZemErrorCodeImpl* impl);
  ZemErrorCode(const ZemErrorCode& other);
  ZemErrorCode& operator=(const ZemErrorCode& other);
  ZemErrorCode(ZemErrorCode&& other) noexcept;
  ZemErrorCode& operator=(ZemErrorCode&& other) noexcept;
  ~ZemErrorCode();

  void set(int code);
  void set(ZemErrorCodeImpl* impl);
  std::string getString() const;
  // 1 when a code is held, else 0.
  int isError() const { return impl_ ? 1 : 0; }
  // The held code, 0 when none.
  int getCode() const { return impl_ ? impl_->getCode() : 0; }

 private:
  std::unique_ptr<ZemErrorCodeImpl> impl_;
};
