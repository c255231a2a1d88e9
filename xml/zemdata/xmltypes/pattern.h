// ZemDcXmlPattern: the compiled pattern facet of a simple type, used to
// probe which lexical forms the type accepts.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <memory>

#include "vobutil/uni_string.h"

namespace XERCES_CPP_NAMESPACE {
class RegularExpression;
}

class ZemSchSimpleTypeDef;

class ZemDcXmlPattern {
 public:
  // Nothing when the type has no (or an empty) pattern.
  explicit ZemDcXmlPattern(const ZemSchSimpleTypeDef& type);
  ~ZemDcXmlPattern();
  ZemDcXmlPattern(const ZemDcXmlPattern&) = delete;
  ZemDcXmlPattern& operator=(const ZemDcXmlPattern&) = delete;

  bool hasPattern() const { return expression_ != nullptr; }
  // Whether the whole text matches; false without a pattern.
  bool matches(const VobUniString& text) const;

 private:
  std::unique_ptr<XERCES_CPP_NAMESPACE::RegularExpression> expression_;
};
