#include "xmltypes/pattern.h"

#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/regx/RegularExpression.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "zemdom/schema_simple_type.h"

ZemDcXmlPattern::ZemDcXmlPattern(const ZemSchSimpleTypeDef& type) {
  const XMLCh* pattern = type.getPattern();
  if (!pattern || !*pattern) return;
  try {
    expression_ = std::make_unique<xercesc::RegularExpression>(
        pattern, xercesc::SchemaSymbols::fgRegEx_XOption);
  } catch (const xercesc::XMLException&) {
    // The schema parser accepted the pattern; one it cannot compile again
    // probes as no pattern.
    expression_.reset();
  }
}

ZemDcXmlPattern::~ZemDcXmlPattern() = default;

bool ZemDcXmlPattern::matches(const VobUniString& text) const {
  return expression_ && expression_->matches(text.c_str());
}
