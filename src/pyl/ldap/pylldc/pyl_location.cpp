// The public Location entry's operations, each its implementation's.
#include "pylldc/pyl_location.h"

#include "pylldci/typed_entries/pyl_location.h"

pylLocation::pylLocation() : pylTypedEntry(std::make_unique<pylLocationImpl>()) {}
pylLocation::~pylLocation() = default;
pylLocation::pylLocation(const pylLocation& other)
    : pylTypedEntry(copyOf<pylLocationImpl>(other)) {}
pylLocation& pylLocation::operator=(const pylLocation& other) {
  assignFrom<pylLocationImpl>(other);
  return *this;
}
pylLocationImpl& pylLocation::impl() const { return implAs<pylLocationImpl>(); }

pylLocStyle pylLocation::locationStyle() const { return impl().locationStyle(); }
bool pylLocation::setLocationStyle(pylLocStyle style) { return impl().setLocationStyle(style); }
const char* pylLocation::locationData() const { return impl().locationData(); }
bool pylLocation::setLocationData(const char* s) { return impl().setLocationData(s); }
const char* pylLocation::nickname() const { return impl().nickname(); }
bool pylLocation::setNickname(const char* s) { return impl().setNickname(s); }
int pylLocation::getTokenizedName(char*** out) { return impl().getTokenizedName(out); }
