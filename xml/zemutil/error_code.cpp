// ZemErrorCode and its message table.
#include "zemutil/error_code.h"

#include <array>

namespace {

// The error code is the index, so the order of the texts must follow the code values. The stated
// size has to grow with the list: a larger size than texts would leave null pointers at the end,
// from which getString would build a string.
constexpr std::array<const char*, 31> kMessages = {
    "",
    "Type is not specified for Packed or Zoned Decimal.",
    "Wrong type is specified for Packed or Zoned Decimal.",
    "Wrong sign position is specified for Packed or Zoned Decimal.",
    "Wrong encoding is specified for Packed or Zoned Decimal.",
    "Wrong number of digits is specified for Packed or Zoned Decimal.",
    "Negative point location is specified for Packed or Zoned Decimal.",
    "Negative scale can not be specified if point location is 0.",
    "Positive scale can not be specified if point location is not 0.",
    "Wrong value for number of digits, point location or scale.",
    "Specified point location is too large for Packed or Zoned Decimal.",
    "Sign position is invalid for Packed Decimal.",
    "Negative number can not be converted to unsigned Packed or Zoned Decimal.",
    "Number is too big to be converted to packed/zoned.",
    "Packed or Zoned Decimal contains wrong digit.",
    "Packed or Zoned Decimal has wrong width.",
    "Packed or Zoned Decimal contains wrong sign.",
    "Wrong Packed or Zoned Decimal pattern.",
    "Packed or Zoned Decimal pattern contains 'P' in the middle.",
    "Packed or Zoned Decimal pattern contains multiple decimal point symbol ('V').",
    "Packed or Zoned Decimal pattern contains multiple groups of 'P' symbol.",
    "Packed or Zoned Deciaml pattern contains an invalid symbol.",
    "'S' should be the first symbol of a Packed or Zoned Decimal pattern.",
    "Packed or Zoned Decimal is too wide. Width should be not great then 31.",
    "BASE64-encoded binary contains an invalid symbol: '%1'.",
    "Unexpected end of BASE64-encoded data.",
    "HEX-encoded binary has an odd number of hexadecimal digits.",
    "HEX-encoded binary contains an invalid symbol: '%1'.",
    "Multibyte codepages are not supported: \"%1\".",
    "Unsupported codepage: \"%1\".",
    "Unable to treat codepage: \"%1\".",
};

// Codes 0 to 30 have an entry; negative ones are turned away before the indexing.
bool inTable(int code) { return code >= 0 && code < static_cast<int>(kMessages.size()); }

}  // namespace

// Never gives null, so callers can build a string from the result directly.
const char* zemErrorCodeText(int code) { return inTable(code) ? kMessages[code] : ""; }

ZemErrorCodeImpl::~ZemErrorCodeImpl() = default;

std::string ZemErrorCodeImpl::getString() const { return zemErrorCodeText(code_); }

// Copies through the actual class, so a ZemErrorCode copied by way of its base pointer keeps its
// argument.
ZemErrorCodeImpl* ZemErrorCodeImpl::clone() const { return new ZemErrorCodeImpl(*this); }

// Code 27 with argument "G" gives "HEX-encoded binary contains an invalid symbol: 'G'." For a code
// without an entry the argument is the whole message.
std::string ZemErrorCodeArgImpl::getString() const {
  if (!inTable(getCode())) return argument_;
  std::string text = zemErrorCodeText(getCode());
  const size_t place = text.find("%1");
  // With no placeholder the argument follows the text directly, with no blank between.
  if (place == std::string::npos) return text + argument_;
  return text.replace(place, 2, argument_);
}

ZemErrorCodeImpl* ZemErrorCodeArgImpl::clone() const { return new ZemErrorCodeArgImpl(*this); }

ZemErrorCode::ZemErrorCode(int code) { set(code); }

// Makes an object whatever the code, while set(int) stores none for 0.
ZemErrorCode::ZemErrorCode(int code, const std::string& argument)
    : impl_(new ZemErrorCodeArgImpl(code, argument)) {}

// Takes over the object, which must come from new and have no other owner.
ZemErrorCode::ZemErrorCode(ZemErrorCodeImpl* impl) : impl_(impl) {}

ZemErrorCode::ZemErrorCode(const ZemErrorCode& other)
    : impl_(other.impl_ ? other.impl_->clone() : nullptr) {}

ZemErrorCode& ZemErrorCode::operator=(const ZemErrorCode& other) {
  // The clone is made before reset deletes the old object, so a failed allocation leaves this code
  // unchanged.
  if (this != &other) impl_.reset(other.impl_ ? other.impl_->clone() : nullptr);
  return *this;
}

ZemErrorCode::ZemErrorCode(ZemErrorCode&& other) noexcept = default;
ZemErrorCode& ZemErrorCode::operator=(ZemErrorCode&& other) noexcept = default;
ZemErrorCode::~ZemErrorCode() = default;

// No error is held as a null impl_, so the success path allocates nothing.
void ZemErrorCode::set(int code) { impl_.reset(code == 0 ? nullptr : new ZemErrorCodeImpl(code)); }

// Deletes the object held so far and takes over the new one; null means no error.
void ZemErrorCode::set(ZemErrorCodeImpl* impl) { impl_.reset(impl); }

std::string ZemErrorCode::getString() const { return impl_ ? impl_->getString() : std::string(); }
