// The public Location entry's operations, each its implementation's.
#include "pylldc/pyl_location.h"

pylLocation::pylLocation() = default;
pylLocation::~pylLocation() = default;
pylLocation::pylLocation(const pylLocation& other) = default;
pylLocation& pylLocation::operator=(const pylLocation& other) = default;

pylLocStyle pylLocation::locationStyle() const { return impl_->locationStyle(); }
bool pylLocation::setLocationStyle(pylLocStyle style) { return impl_->setLocationStyle(style); }
const char* pylLocation::locationData() const { return impl_->locationData(); }
bool pylLocation::setLocationData(const char* s) { return impl_->setLocationData(s); }
const char* pylLocation::nickname() const { return impl_->nickname(); }
bool pylLocation::setNickname(const char* s) { return impl_->setNickname(s); }
int pylLocation::getTokenizedName(char*** out) { return impl_->getTokenizedName(out); }
