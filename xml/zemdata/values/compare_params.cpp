/*
 * Holds the settings of a comparison: a default time zone, a justification and a pad character.
 * The zone reference sits in separately allocated storage that each object owns alone, so copying
 * duplicates the reference and destruction releases it. A caller without settings passes null and
 * gets the shared default object.
 */
#include "zemdata/compare_params.h"

#include <new>

#include "vobutil/pool_ctrl.h"
#include "zemdata/time_zone.h"
#include "zemutil/allocation.h"

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

ZemDcRef<ZemDcTimeZone>* newZoneHandle(const ZemDcRef<ZemDcTimeZone>& zone) {
  return new (zemOperatorNew(sizeof(ZemDcRef<ZemDcTimeZone>))) ZemDcRef<ZemDcTimeZone>(zone);
}

}  // namespace

const ZemDcRef<ZemDcTimeZone>& ZemDcCompareParams::defaultZone() { return ZemDcTimeZone::getUTC(); }

ZemDcCompareParams::ZemDcCompareParams(const ZemDcRef<ZemDcTimeZone>& zone)
    : zone_(newZoneHandle(zone)) {}

ZemDcCompareParams::ZemDcCompareParams(VobUniString::Justify justify, char16_t pad)
    : zone_(newZoneHandle(ZemDcTimeZone::getUTC())), justify_(justify), pad_(pad) {}

ZemDcCompareParams::ZemDcCompareParams(const ZemDcCompareParams& other)
    : zone_(newZoneHandle(*other.zone_)), justify_(other.justify_), pad_(other.pad_) {}

ZemDcCompareParams& ZemDcCompareParams::operator=(const ZemDcCompareParams& other) {
  if (this == &other) return *this;
  *zone_ = *other.zone_;
  justify_ = other.justify_;
  pad_ = other.pad_;
  return *this;
}

ZemDcCompareParams::~ZemDcCompareParams() {
  using Handle = ZemDcRef<ZemDcTimeZone>;
  // The reference was constructed in raw storage from zemOperatorNew, so it is destroyed by hand
  // before the storage is released.
  zone_->~Handle();
  zemOperatorDelete(zone_);
}

void ZemDcCompareParams::setDefaultTimeZone(const ZemDcRef<ZemDcTimeZone>& zone) {
  // getDefaultTimeZone returns a reference to this very member, so a caller may pass it straight
  // back in, and then there is nothing to assign.
  if (&zone != zone_) *zone_ = zone;
}

const ZemDcRef<ZemDcTimeZone>& ZemDcCompareParams::getDefaultTimeZone() const { return *zone_; }

const ZemDcCompareParams& ZemDcCompareParams::getActual(const ZemDcCompareParams* params) {
  return params ? *params : getDefault();
}

const ZemDcCompareParams& ZemDcCompareParams::getDefault() {
  return vobPoolGet<ZemDcCompareParams>(g_ctrl, g_lock, g_list, [] {
    return new (zemOperatorNew(sizeof(ZemDcCompareParams))) ZemDcCompareParams();
  });
}
