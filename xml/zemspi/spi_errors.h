// The error side of every service function: texts handed out through the
// caller's errmsg, the outer guard that turns whatever is thrown into such
// a text, and the checks of the caller's texts.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "vobutil/error.h"

namespace zemspi {

// The static text handed out when a text cannot be allocated; never freed.
extern const char kOutOfMemory[];

// The error's message, and its secondary error's on a second line, in a
// malloc block; kOutOfMemory when that cannot be allocated.
char* errorText(const VobError& error);
// A malloc copy of the text; kOutOfMemory when that cannot be allocated.
char* copyText(std::string_view text);
// Stores the text through errmsg when the caller wants one, else frees it.
void storeError(char** errmsg, char* text);

// The caller's text, refused when it is null or longer than
// ZEMSPI_MAX_TEXT bytes; `what` names the argument in the error.
std::string_view checkedText(const char* text, const char* what);
// The same for a text that may be null (an empty view then).
std::string_view optionalText(const char* text, const char* what);
// Raises the service functions' argument error with the text.
[[noreturn]] void invalidArgument(const std::string& text, const char* function);

// Runs body; what it throws becomes an error text through errmsg and the
// result `failure`. Repository errors keep their own text, running out of
// memory gives the out-of-memory error's; nothing else escapes to C.
template <typename Result, typename Body>
Result guarded(char** errmsg, Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const VobError& error) {
    storeError(errmsg, errorText(error));
  } catch (const std::bad_alloc&) {
    storeError(errmsg, errorText(VobErrorFull::getOutOfMem()));
  } catch (const std::exception& error) {
    storeError(errmsg, copyText(std::string("Unexpected exception: ") + error.what()));
  } catch (...) {
    storeError(errmsg, copyText("Unexpected exception."));
  }
  return failure;
}

}  // namespace zemspi
