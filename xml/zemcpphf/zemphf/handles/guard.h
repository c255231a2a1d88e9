// The protected region of every public operation: a DOM exception of the
// XML parser becomes 21301, std::bad_alloc the out-of-memory error 21011;
// everything else passes unchanged.
#pragma once

#include <new>

#include <xercesc/dom/DOMException.hpp>

#include "core/raise.h"
#include "vobdom/dom_error_text.h"
#include "vobutil/error.h"

namespace zemphf {

template <typename Body>
auto guarded(const char* function, const char* unit, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const xercesc::DOMException& e) {
    raiseDomError(vobGetErrorMsg(e), function, unit, __LINE__);
  } catch (const std::bad_alloc&) {
    VobErrorFull::throwBadAlloc();
  }
}

}  // namespace zemphf
