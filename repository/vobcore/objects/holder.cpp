/*
 * Records a holder's error state and text, and prints "?" for a default or else the value.
 */
#include "vobcore/holder.h"

#include <sstream>

void VobHolderBase::setError(const std::string& text) {
  m_impl.state = VOBHOLDER_ERROR;
  m_impl.errorText = text;
}

std::string VobHolderBase::print() const {
  if (hasDefault()) return "?";
  std::ostringstream os;
  printValue(os);
  return os.str();
}
