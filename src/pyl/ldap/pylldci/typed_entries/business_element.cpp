// Business element entries.
#include "pylldci/typed_entries/pyl_business_element.h"

pylBusinessElementImpl::pylBusinessElementImpl()
    : pylTypedEntryImpl(pylETBusinessElement, m_sciNumAttrs, {20003, 20004}) {}

bool pylBusinessElementImpl::isAvailable() const {
  // available() must be 1 in any case. A tempAvail() other than 1 rules the element out only while
  // appMgrControl() is 1: values 1, 0, 1 give false, and 1, 0, 0 give true.
  return available() == 1 && (tempAvail() == 1 || appMgrControl() != 1);
}

const pylRouteDef& pylBusinessElementImpl::inputQ() {
  return queueFromMembers(queue_, m_sciNetworknameLo, m_sciNetworknameHi, m_sciSubnet);
}

bool pylBusinessElementImpl::setInputQ(const pylRouteDef& queue) {
  return setQueueMembers(queue_, queue, m_sciNetworknameLo, m_sciNetworknameHi, m_sciSubnet);
}
