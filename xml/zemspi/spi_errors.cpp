#include "spi_errors.h"

#include <cstdlib>
#include <cstring>

#include "vobutil/return_codes.h"
#include "zemspi/zemspi.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace zemspi {

const char kOutOfMemory[] = "Out of memory.";

namespace {

char* allocated(size_t length) { return static_cast<char*>(std::malloc(length + 1)); }

const char* messageOf(const VobError& error) {
  const char* message = error.getErrorMessage();
  return message ? message : "";
}

}  // namespace

char* errorText(const VobError& error) {
  const std::string_view first = messageOf(error);
  const VobError* secondary = error.getSecondary();
  const std::string_view second = secondary ? messageOf(*secondary) : std::string_view();
  const size_t length = first.size() + (secondary ? 1 + second.size() : 0);
  char* text = allocated(length);
  if (!text) return const_cast<char*>(kOutOfMemory);
  std::memcpy(text, first.data(), first.size());
  if (secondary) {
    text[first.size()] = '\n';
    std::memcpy(text + first.size() + 1, second.data(), second.size());
  }
  text[length] = '\0';
  return text;
}

char* copyText(std::string_view source) {
  char* text = allocated(source.size());
  if (!text) return const_cast<char*>(kOutOfMemory);
  std::memcpy(text, source.data(), source.size());
  text[source.size()] = '\0';
  return text;
}

void storeError(char** errmsg, char* text) {
  if (errmsg)
    *errmsg = text;
  else
    zemSPIFreeError(text);
}

void invalidArgument(const std::string& text, const char* function) {
  zemThrow(ZEMRC_INVALID_PARAM, zemGetRcName(ZEMRC_INVALID_PARAM), ZEMOP_HFAPI, "ZEMOP_HFAPI",
           text.c_str(), 0, __LINE__, function, "1.0", __FILE__, zemBuildDate(), nullptr,
           VobError::API, 0, nullptr);
}

std::string_view optionalText(const char* text, const char* what) {
  if (!text) return {};
  const size_t length = strnlen(text, ZEMSPI_MAX_TEXT + 1);
  if (length > ZEMSPI_MAX_TEXT)
    invalidArgument(std::string("The ") + what + " is longer than " +
                        std::to_string(ZEMSPI_MAX_TEXT) + " bytes.",
                    "zemspi::checkedText");
  return {text, length};
}

std::string_view checkedText(const char* text, const char* what) {
  if (!text) invalidArgument(std::string("No ") + what + " was given.", "zemspi::checkedText");
  return optionalText(text, what);
}

}  // namespace zemspi
