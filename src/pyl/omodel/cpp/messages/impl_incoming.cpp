#include "messages/impl_incoming.h"

#include <cstring>

void VelaImplStorable::populate(PYLPUTOPT& options, uint32_t& theme) const {
  std::memcpy(options.MsgId, static_cast<const void*>(msgId()), PYL_ID_SIZE);
  std::memcpy(options.CorrelId, static_cast<const void*>(correlId()), PYL_ID_SIZE);
  theme = static_cast<uint32_t>(*this->theme());
}
