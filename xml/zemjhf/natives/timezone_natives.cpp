// Natives of com.orvane.vela.zem.ZemTimeZone. A handle may be borrowed
// from a date (ZemDate.jniGetTimeZone): it is served like any other but
// never finalised.
#include "com_orvane_vela_zem_ZemTimeZone.h"
#include "value_natives.h"
#include "zemphf/zem_date.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {
constexpr const char* kUnit = "zemjhf/zemjtz";
}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_ZemTimeZone_jniZemTimeZone(
    JNIEnv* env, jclass, jint type, jint hours, jint minutes) {
  ZEMJ_TRACE("ZemTimeZone_jniZemTimeZone",
             << "type(" << type << ") hours(" << hours << ") minutes(" << minutes << ") ");
  return zemj::guarded<jlong>(env, kUnit, [&] {
    const jlong handle = zemj::newHandle<ZemTimeZone>(static_cast<ZemTimeZone::Type>(type),
                                                      static_cast<unsigned int>(hours),
                                                      static_cast<unsigned int>(minutes));
    ZEMJ_TRACE_RETURN(handle);
    return handle;
  });
}

ZEMJ_CLONE(ZemTimeZone, ZemTimeZone)
ZEMJ_FINALIZE(ZemTimeZone, ZemTimeZone)

ZEMJ_GETTER(ZemTimeZone, ZemTimeZone, jint, jniGetType, getType)
ZEMJ_GETTER(ZemTimeZone, ZemTimeZone, jint, jniGetHours, getHours)
ZEMJ_GETTER(ZemTimeZone, ZemTimeZone, jint, jniGetMinutes, getMinutes)

ZEMJ_SETTER(ZemTimeZone, ZemTimeZone, jint, jniSetType, setType, ZemTimeZone::Type)
ZEMJ_SETTER(ZemTimeZone, ZemTimeZone, jint, jniSetHours, setHours, unsigned int)
ZEMJ_SETTER(ZemTimeZone, ZemTimeZone, jint, jniSetMinutes, setMinutes, unsigned int)
