// Natives of com.orvane.vela.zem.ZemDate over ZemDateEx: values are stored
// as given and judged only when a date is written into a field.
#include "com_orvane_vela_zem_ZemDate.h"
#include "value_natives.h"
#include "zemphf/zem_date.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {
// The name has internal linkage, so every natives file defines a kUnit of its own. Each
// handwritten native below passes it to onObject with __LINE__, so the two together point at the
// native at work.
constexpr const char* kUnit = "zemjhf/zemjdate";
}  // namespace

// The first argument is the Java class and the second the native type. The registry finds a handle
// by address and type together, so this list and the onObject calls below must all name ZemDateEx;
// a date entered under one type is not found under another.
ZEMJ_NEW(ZemDate, ZemDateEx)
ZEMJ_CLONE(ZemDate, ZemDateEx)
ZEMJ_FINALIZE(ZemDate, ZemDateEx)

ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetYear, getYear)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetMonth, getMonth)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetDay, getDay)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetHours, getHours)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetMinutes, getMinutes)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetSeconds, getSeconds)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetMilliseconds, getMilliseconds)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetMicroseconds, getMicroseconds)
ZEMJ_GETTER(ZemDate, ZemDateEx, jint, jniGetStatus, getStatus)

ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetYear, setYear, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetMonth, setMonth, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetDay, setDay, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetHours, setHours, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetMinutes, setMinutes, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetSeconds, setSeconds, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetMilliseconds, setMilliseconds, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetMicroseconds, setMicroseconds, int)
ZEMJ_SETTER(ZemDate, ZemDateEx, jint, jniSetStatus, setStatus, ZemDateEx::Status)

// The time zone inside the date, borrowed: it owns nothing, is never
// finalised and lives as long as the date.
extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_ZemDate_jniGetTimeZone(JNIEnv* env,
                                                                                   jobject,
                                                                                   jlong handle) {
  ZEMJ_TRACE("ZemDate_jniGetTimeZone", << "handle(" << handle << ") ");
  return zemj::onObject<ZemDateEx, jlong>(env, kUnit, handle, __LINE__, [&](ZemDateEx& self) {
    // The date goes in as the keeper of the zone. Pinning the zone's handle then pins the date,
    // and retiring the date takes the zone's handle out of the registry with it. Without the
    // keeper the zone would count as an owned object.
    const jlong zone = zemj::borrowHandle(self.getTimeZone(), &self);
    ZEMJ_TRACE_RETURN(zone);
    return zone;
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemDate_jniSetTimeZone(JNIEnv* env,
                                                                                  jobject,
                                                                                  jlong handle,
                                                                                  jlong zone) {
  ZEMJ_TRACE("ZemDate_jniSetTimeZone", << "handle(" << handle << ") tz(" << zone << ") ");
  zemj::onObject<ZemDateEx, void>(env, kUnit, handle, __LINE__, [&](ZemDateEx& self) {
    // The check must stay ahead of fromHandle: the number comes from Java and may be 0 or the
    // handle of another class. It may also be the zone that jniGetTimeZone gave for this same
    // date, so the argument can be an object inside self.
    ZEMJ_CHECK(ZemTimeZone, zone, "tz");
    self.setTimeZone(zemj::fromHandle<ZemTimeZone>(zone));
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemDate_jniSet(
    JNIEnv* env, jobject, jlong handle, jint year, jint month, jint day, jint hours, jint minutes,
    jint seconds, jint milliseconds) {
  ZEMJ_TRACE("ZemDate_jniSet", << "handle(" << handle << ") ");
  zemj::onObject<ZemDateEx, void>(env, kUnit, handle, __LINE__, [&](ZemDateEx& self) {
    // All seven values are ints, so a swapped pair would still compile; the order is year down to
    // milliseconds. Microseconds have no parameter here and go through jniSetMicroseconds.
    self.set(year, month, day, hours, minutes, seconds, milliseconds);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemDate_jniSetDate(JNIEnv* env, jobject,
                                                                              jlong handle,
                                                                              jint year, jint month,
                                                                              jint day) {
  ZEMJ_TRACE("ZemDate_jniSetDate", << "handle(" << handle << ") ");
  // Only the calendar part is passed. A day that does not exist, such as 2023, 2, 31, goes on as
  // it stands.
  zemj::onObject<ZemDateEx, void>(env, kUnit, handle, __LINE__,
                                  [&](ZemDateEx& self) { self.setDate(year, month, day); });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemDate_jniSetTime(
    JNIEnv* env, jobject, jlong handle, jint hours, jint minutes, jint seconds, jint milliseconds) {
  ZEMJ_TRACE("ZemDate_jniSetTime", << "handle(" << handle << ") ");
  zemj::onObject<ZemDateEx, void>(env, kUnit, handle, __LINE__, [&](ZemDateEx& self) {
    // As in jniSet, the time ends at milliseconds and the order of the ints is all that tells them
    // apart.
    self.setTime(hours, minutes, seconds, milliseconds);
  });
}
