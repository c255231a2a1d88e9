// Route definitions and their queue texts.
#include "pylldci/typed_entries/pyl_route_def.h"

#include "pylldci/entry_model/pyl_text_match.h"

pylRouteDef::~pylRouteDef() = default;

void pylRouteDefImpl::clear() {
  valid_ = false;
  low_.reset();
  high_.reset();
  subnet_.reset();
  queue_.reset();
}

pylRouteDefImpl& pylRouteDefImpl::operator=(const pylRouteDefImpl& other) {
  if (&other == this) return *this;
  clear();
  if (other.low_ && other.high_ && other.subnet_) {
    low_ = other.low_;
    high_ = other.high_;
    subnet_ = other.subnet_;
    valid_ = true;
  }
  return *this;
}

bool pylRouteDefImpl::setQueue(const char* low, const char* high, const char* subnet) {
  clear();
  if (!low || !high || !subnet) return false;
  low_ = low;
  high_ = high;
  subnet_ = subnet;
  valid_ = true;
  return true;
}

const char* pylRouteDefImpl::getQueue() {
  if (queue_) return queue_->c_str();
  if (!low_ || !high_ || !subnet_) {
    valid_ = false;
    return "";
  }
  queue_ = *low_ + m_sccDelimiter + *high_ + m_sccDelimiter + *subnet_;
  return queue_->c_str();
}

bool pylRouteDefImpl::matchesSubnet(const char* subnet) const {
  return subnet_ && pylTextEqualNoCase(subnet, subnet_->c_str());
}
