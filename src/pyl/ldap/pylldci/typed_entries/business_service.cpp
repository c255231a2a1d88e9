// Business service entries.
#include <cctype>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "pylldci/typed_entries/pyl_business_service.h"

pylBusinessServiceImpl::pylBusinessServiceImpl()
    : pylTypedEntryImpl(pylETBusinessService, m_sciNumAttrs, {20010, 20011}) {}

const char* pylBusinessServiceImpl::getBComponentName(int index, int whole) const {
  const char* entry = valueAt(m_sciRouteEntry, index);
  if (!entry || whole) return entry;
  // An entry without a separator is all component name.
  const char* separator = std::strchr(entry, m_sccSeparator);
  return separator ? separator + 1 : entry;
}

bool pylBusinessServiceImpl::addBComponent(const char* entry) {
  if (!entry) return refuse();
  if (!osl::isAsciiDigit(static_cast<unsigned char>(*entry))) return false;
  return addValue(m_sciRouteEntry, entry, true);
}
