/*
 * Implements time zones as durations of hours and minutes with a type that tells unknown, UTC,
 * east and west apart. The unknown and UTC zones are shared objects kept in a pool, while others
 * are created on the caller's heap. Constructors that take a return code check their input unless
 * told it is already validated. Comparison first replaces unknown zones with the default zone of
 * the parameters, then goes by type and offset.
 */
#include "zemdata/time_zone.h"

#include <ctime>
#include <new>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/trace_stream.h"
#include "zemdata/compare_params.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemutil/allocation.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// The two shared zones: never deleted, whatever their count.
class ZemDcSharedTimeZone : public ZemDcTimeZone {
 public:
  ZemDcSharedTimeZone(VobRc& rc, Type type) : ZemDcTimeZone(rc, type, true) {}

 protected:
  void unreferenced() override {}
};

struct ZonePool {
  ZemDcRef<ZemDcTimeZone> unknown;
  ZemDcRef<ZemDcTimeZone> utc;
};

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

ZonePool& pool() {
  return vobPoolGet<ZonePool>(g_ctrl, g_lock, g_list, [] {
    // Sets the C library's timezone variable, which getCurrent reads after calling pool().
    tzset();
    VobNullRc rc;
    auto* made = new (zemOperatorNew(sizeof(ZonePool))) ZonePool();
    made->unknown = new ZemDcSharedTimeZone(rc, ZemDcTimeZone::UNKNOWN);
    made->utc = new ZemDcSharedTimeZone(rc, ZemDcTimeZone::UTC);
    return made;
  });
}

void failCheck(VobRc& rc, const char* format, uint32_t number) {
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_DATETIME,
                  [&] { return VobInsert::subst(format, VobIntInsert(number)); });
}

// Unknown 0; UTC and east 1; west 2.
int zoneClass(ZemDcTimeZone::Type type) {
  // Indexed by the numeric value of the type, so the entries must stay in the order of the
  // enumerators: unknown, UTC, east, west.
  static const int kClass[] = {0, 1, 1, 2};
  return kClass[type];
}

}  // namespace

ZemDcTimeZone::ZemDcTimeZone(Type type, bool) : type_(type) {}

ZemDcTimeZone::ZemDcTimeZone(VobRc& rc, Type type, bool isValidated) : type_(type) {
  VOB_TRACE_ENTRY(<< "type(" << type << ") isValidated(" << isValidated << ") ");
  if (!isValidated && type != UNKNOWN && type != UTC)
    failCheck(rc, "Invalid timezone type: %s.", type);
}

// The base gets true because the offset is checked here, by the stricter zone limits. A zero
// offset of either sign is stored as UTC, and validate must see that stored type_, not the
// argument.
ZemDcTimeZone::ZemDcTimeZone(VobRc& rc, Type type, uint32_t hours, uint32_t minutes,
                             bool isValidated)
    : ZemDcDuration(rc, type == NEG, 0, 0, 0, hours, minutes, 0, 0, true),
      type_((type == POS || type == NEG) && hours == 0 && minutes == 0 ? UTC : type) {
  VOB_TRACE_ENTRY(<< "type(" << type << ") hours(" << hours << ") minutes(" << minutes
                  << ") isValidated(" << isValidated << ") ");
  if (!isValidated) validate(rc, type_, hours, minutes);
}

// The object base is constructed afresh instead of being copied from the other zone.
ZemDcTimeZone::ZemDcTimeZone(const ZemDcTimeZone& other)
    : ZemDcObject(), ZemDcDuration(other), type_(other.type_) {}

ZemDcTimeZone::~ZemDcTimeZone() = default;

void ZemDcTimeZone::validate(VobRc& rc, Type type, uint32_t hours, uint32_t minutes) {
  if (type == UNKNOWN || type == UTC) {
    if (hours != 0 || minutes != 0) failCheck(rc, "Invalid timezone type: %s.", type);
    return;
  }
  // Hours are tested first and only one fault is reported, so 14:01 counts as an hours fault and
  // 5:60 as a minutes fault.
  if (hours > 14 || (hours == 14 && minutes != 0))
    failCheck(rc, "Invalid timezone hours: %s. It should be <= 14 and >= -14.", hours);
  else if (minutes > 59)
    failCheck(rc, "Invalid timezone minutes: %s.", minutes);
}

const ZemDcRef<ZemDcTimeZone>& ZemDcTimeZone::getUnknown() { return pool().unknown; }

const ZemDcRef<ZemDcTimeZone>& ZemDcTimeZone::getUTC() { return pool().utc; }

ZemDcRef<ZemDcTimeZone> ZemDcTimeZone::getCurrent(VobRc& rc, const VobFastHeapRef& heap) {
  pool();
  // The variable holds seconds west of UTC in standard time, without summer time. One hour east is
  // -3600, which gives POS, 60 minutes and so 1:00; a value of 0 takes NEG, and the constructor
  // turns that into UTC.
  const long west = timezone;
  const uint64_t minutes = static_cast<uint64_t>(west < 0 ? -west : west) / 60;
  return zemDcCreate<ZemDcTimeZone>(heap, rc, west < 0 ? POS : NEG,
                                    static_cast<uint32_t>(minutes / 60),
                                    static_cast<uint32_t>(minutes % 60), false);
}

VobUniString ZemDcTimeZone::print() const {
  if (type_ == UNKNOWN) return VobUniString();
  if (type_ == UTC) return VobUniString("Z");
  VobUniString text;
  // The sign comes from type_; hours and minutes are stored without one and padded to two digits.
  text.append(type_ == POS ? u'+' : u'-');
  text.appendUInt32(getHours(), 2);
  text.append(u':');
  text.appendUInt32(getMinutes(), 2);
  return text;
}

const ZemDcComplexType& ZemDcTimeZone::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_TIMEZONE);
}

// The result is an untyped pointer, so a caller must cast it back to exactly the class that the id
// names. Other ids go to the duration, which lets a zone serve as one.
void* ZemDcTimeZone::cast(ZemDcTypeId id) {
  return id == ZEMDC_TIMEZONE ? this : ZemDcDuration::cast(id);
}

ZemDcObjectRef ZemDcTimeZone::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    VobNullRc rc;
    return ZemDcObjectRef(
        zemDcCreate<ZemDcTimeZone>(target, rc, type_, getHours(), getMinutes(), true));
  });
}

ZemDcRef<ZemDcString> ZemDcTimeZone::toString(const VobFastHeapRef& heap, uint32_t) const {
  return zemDcCreate<ZemDcString>(heap, print());
}

ZemDcComparable::CompareResult ZemDcTimeZone::compare(const ZemDcObjectRef& other,
                                                      const ZemDcCompareParams* params) const {
  // Other types, such as the text "+01:00", are converted here; if that fails, the reference is
  // empty and the default zone is used below.
  ZemDcRef<ZemDcTimeZone> converted(other);
  ZemDcRef<ZemDcTimeZone> fallback = ZemDcCompareParams::getActual(params).getDefaultTimeZone();
  if (!fallback) fallback = getUnknown();
  // Both references may point into fallback or converted, so those two must stay alive until the
  // end of the method.
  const ZemDcTimeZone& a = type_ == UNKNOWN ? *fallback : *this;
  const ZemDcTimeZone& b = !converted || converted->type_ == UNKNOWN ? *fallback : *converted;
  // UTC and east share class 1, so Z against +01:00 is decided by the offsets. West against either
  // of them is decided here, whatever the offsets.
  const int classA = zoneClass(a.type_);
  const int classB = zoneClass(b.type_);
  if (classA != classB) return classA == 2 ? CMP_LESS : CMP_GREATER;
  // Minutes stay below 256, so hours and minutes pack into one number that keeps their order: 5:30
  // gives 1310 and 6:00 gives 1536.
  const uint32_t offsetA = a.getHours() * 256 + a.getMinutes();
  const uint32_t offsetB = b.getHours() * 256 + b.getMinutes();
  return offsetA < offsetB ? CMP_LESS : (offsetA > offsetB ? CMP_GREATER : CMP_EQUAL);
}
