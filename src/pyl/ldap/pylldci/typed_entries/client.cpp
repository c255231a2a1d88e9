// Client entries.
#include "pylldci/typed_entries/pyl_client.h"

#include "pylldci/entry_model/pyl_text_match.h"

pylClientImpl::pylClientImpl()
    : pylMessageListEntryImpl(pylETClient, m_sciNumAttrs, {20073, 20074}, m_sciMsgList,
                              m_sciOutMsgList) {}

const pylRouteDef& pylClientImpl::getQ() {
  return queueFromMembers(queue_, m_sciNetworknameLo, m_sciNetworknameHi, m_sciSubnet, m_scszDefHi);
}

bool pylClientImpl::setQ(const pylRouteDef& queue) {
  return setQueueMembers(queue_, queue, m_sciNetworknameLo, m_sciNetworknameHi, m_sciSubnet,
                         m_scszDefHi);
}

bool pylClientImpl::isValidMsgType(const char* type, bool input) const {
  if (!type) return refuse("bad input received");
  int count = numMsgTypes(input);
  if (count == 0) return true;
  for (int i = 0; i < count; ++i)
    if (pylTextEqualNoCase(getMsgType(i, input), type)) return true;
  return false;
}
