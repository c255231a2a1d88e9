/*
 * Renders a range's lower and upper bounds as labelled decimal text, also for streams.
 */
#include "vobmf/range.h"

std::string VobRange::print() const {
  return "m_impl.lbound()(" + std::to_string(m_lbound) + ") m_impl.ubound()(" +
         std::to_string(m_ubound) + ") ";
}

std::ostream& operator<<(std::ostream& os, const VobRange& range) { return os << range.print(); }
