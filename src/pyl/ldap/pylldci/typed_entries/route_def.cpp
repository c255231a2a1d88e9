// Route definitions and their queue texts.
#include "pylldci/typed_entries/pyl_route_def.h"

#include "pylldci/entry_model/pyl_text_match.h"

pylRouteDef::pylRouteDef() : impl_(std::make_unique<pylRouteDefImpl>()) {}
pylRouteDef::pylRouteDef(const char* low, const char* high, const char* subnet)
    : impl_(std::make_unique<pylRouteDefImpl>(low, high, subnet)) {}
pylRouteDef::pylRouteDef(const pylRouteDef& other)
    : impl_(std::make_unique<pylRouteDefImpl>(*other.impl_)) {}
pylRouteDef& pylRouteDef::operator=(const pylRouteDef& other) {
  *impl_ = *other.impl_;
  return *this;
}
pylRouteDef::~pylRouteDef() = default;

bool pylRouteDef::isValid() const { return impl_->isValid(); }
const char* pylRouteDef::getQueue() { return impl_->getQueue(); }
bool pylRouteDef::setQueue(const char* low, const char* high, const char* subnet) {
  return impl_->setQueue(low, high, subnet);
}
const char* pylRouteDef::getLow() const { return impl_->getLow(); }
const char* pylRouteDef::getHi() const { return impl_->getHi(); }
const char* pylRouteDef::getSubnet() const { return impl_->getSubnet(); }
bool pylRouteDef::matchesSubnet(const char* subnet) const { return impl_->matchesSubnet(subnet); }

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
