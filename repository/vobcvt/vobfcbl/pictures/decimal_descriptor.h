// The COBOL decimal descriptor with which default values of packed and
// zoned items that became binaries are encoded. It lives in its own
// namespace: the XML library has a later form of the same class.
#pragma once

#include <cstdint>
#include <string>

namespace vobcbl {

// Success (0) or one of the 22 codes of the descriptor.
class ZemErrorCode {
 public:
  ZemErrorCode() = default;
  explicit ZemErrorCode(int code) : m_code(code) {}
  int code() const { return m_code; }
  bool failed() const { return m_code != 0; }
  // The code's text; empty for 0 and unknown codes.
  std::string getString() const;

 private:
  int m_code = 0;
};

struct ZemCblDecimal {
  int32_t type = 0;          // 1 packed, 2 zoned
  int32_t signPosition = 6;  // 0 none .. 4 trailing separate, 5 packed, 6 not given
  int32_t isUnsigned = 0;
  int32_t encoding = 0;  // 0 EBCDIC, otherwise ASCII
  int32_t pointLocation = 0;
  int32_t scale = 0;  // P positions: negative left of the digits
  int32_t digits = 0;

  ZemCblDecimal(int32_t type, int32_t signPosition, int32_t digits, int32_t pointLocation,
                int32_t scale)
      : type(type),
        signPosition(signPosition),
        pointLocation(pointLocation),
        scale(scale),
        digits(digits) {}

  ZemErrorCode setPattern(const char* picture);
  ZemErrorCode validate();
  // A decimal text ("-", digits, "." and digits) as the field's bytes.
  ZemErrorCode convertToCobol(const std::string& number, std::string& out) const;
};

}  // namespace vobcbl
