// Parsing test texts and catching what the parser raises.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <functional>
#include <memory>
#include <string>

#include "vobutil/error.h"
#include "zemdom/xml_parser.h"

struct ReleaseDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using DocPtr = std::unique_ptr<xercesc::DOMDocument, ReleaseDoc>;

inline DocPtr parseText(const std::string& text, uint32_t options = 0,
                        ZemAttrMap* attrMap = nullptr, ZemElementList* elements = nullptr,
                        ZemEncoding* encoding = nullptr) {
  return DocPtr(zemParseDocImpl(text.data(), static_cast<uint32_t>(text.size()), options, nullptr,
                                attrMap, elements, nullptr, encoding));
}

// The code and detail text of the error raised, or code 0.
struct Raised {
  uint32_t code = 0;
  std::string detail;
};

inline Raised raisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const VobErrorFull& error) {
    return {error.getReturnCode(), error.getErrString()};
  }
  return {};
}

// Xerces-C 3.2 loses a record for every external DTD subset it reads.
#define ZEM_SUPPRESS_XERCES_DTD_LEAK                                                            \
  extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { \
    return "leak:xercesc_3_2::XMLScanner::scanProlog\n";                                        \
  }
