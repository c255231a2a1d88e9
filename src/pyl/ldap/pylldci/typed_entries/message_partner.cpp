// Message partner configuration entries.
#include "pylldci/typed_entries/pyl_message_partner.h"

#include <cstring>

namespace {

constexpr pylKeyword kStatusWords[] = {{pylOpStatusRunable, "runable"},
                                       {pylOpStatusHalted, "halted"}};

}  // namespace

bool pylMPConfigurationImpl::isAuditingEnabled() const {
  return std::strchr(text(first_), '1') != nullptr;
}

pylOpStatusType pylMPConfigurationImpl::operationalStatus() const {
  return beginsWith(first_ + 5, "runable") ? pylOpStatusRunable : pylOpStatusHalted;
}

bool pylMPConfigurationImpl::setOperationalStatus(pylOpStatusType status) {
  return setKeyword(first_ + 5, status, kStatusWords, nullptr);
}

pylToMPConfigurationImpl::pylToMPConfigurationImpl()
    : pylMPConfigurationImpl(pylETToMessagePartner, m_sciNumAttrs, {20088, 20089},
                             m_sciEnableAuditing) {}

pylFromMPConfigurationImpl::pylFromMPConfigurationImpl()
    : pylMPConfigurationImpl(pylETFromMessagePartner, m_sciNumAttrs, {20090, 20091},
                             m_sciEnableAuditing) {}
