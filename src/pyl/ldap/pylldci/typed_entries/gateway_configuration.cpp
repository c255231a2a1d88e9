// Gateway configuration entries.
#include "pylldci/typed_entries/pyl_gateway_configuration.h"

#include <cstring>

#include "entry_model/control_block.h"
#include "pylldci/entry_model/pyl_text_match.h"

namespace {

constexpr uint32_t kFuncIdGetAttribute = 20085;
constexpr const char* kWorkQueueName = "workq";

}  // namespace

pylGatewayConfigurationImpl::pylGatewayConfigurationImpl()
    : pylTypedEntryImpl(pylETGatewayConfiguration, m_sciNumAttrs, {20086, 20087}) {}

bool pylGatewayConfigurationImpl::isLoggingEnabled() const {
  return std::strchr(text(m_sciEnableLogging), '1') != nullptr;
}

bool pylGatewayConfigurationImpl::getAttribute(PYLXCTL* ctl, const char* name, char* buffer,
                                               int size) const {
  pylldci::FailureTraceBracket failureTrace(ctl, kFuncIdGetAttribute, name, buffer, size);
  if (!name || !buffer || size < 2) return failureTrace.exit(false);
  for (uint32_t index = 0; index < m_sciNumAttrs; ++index) {
    const char* rowText = rowName(index);
    bool matches = index == m_sciWorkQueue ? std::strcmp(name, kWorkQueueName) == 0
                                           : pylTextEqualNoCase(name, rowText);
    if (!matches) continue;
    const char* value =
        index == m_sciEnableLogging ? (isLoggingEnabled() ? "1" : "0") : text(index);
    size_t room = static_cast<size_t>(size);
    std::strncpy(buffer, value, room - 1);
    buffer[room - 1] = '\0';
    return failureTrace.exit(true);
  }
  return failureTrace.exit(false);
}
