// Natives of com.orvane.vela.zem.ZemDuration: amounts pass as Java ints
// with their 32 bits unchanged; the sign is a flag of its own.
#include "com_orvane_vela_zem_ZemDuration.h"
#include "value_natives.h"
#include "zemphf/zem_duration.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {
constexpr const char* kUnit = "zemjhf/zemjdur";
}  // namespace

// Getters return jint while setters convert to unsigned int, so an amount above 2147483647 looks
// negative in Java: 4294967295 reads as -1, and setting -1 stores 4294967295. A negative int
// therefore says nothing about the direction of the duration; only jniIsNegative and
// jniSetNegative deal with that. The native type named here must stay the one that ZemField's
// jniGetDuration creates and jniSetDuration checks for, or handles passed between the two classes
// would be refused.
ZEMJ_NEW(ZemDuration, ZemDuration)
ZEMJ_CLONE(ZemDuration, ZemDuration)
ZEMJ_FINALIZE(ZemDuration, ZemDuration)

ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetYears, getYears)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetMonths, getMonths)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetDays, getDays)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetHours, getHours)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetMinutes, getMinutes)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetSeconds, getSeconds)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetMilliseconds, getMilliseconds)
ZEMJ_GETTER(ZemDuration, ZemDuration, jint, jniGetMicroseconds, getMicroseconds)
ZEMJ_GETTER(ZemDuration, ZemDuration, jboolean, jniIsNegative, isNegative)

ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetYears, setYears, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetMonths, setMonths, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetDays, setDays, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetHours, setHours, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetMinutes, setMinutes, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetSeconds, setSeconds, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetMilliseconds, setMilliseconds, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jint, jniSetMicroseconds, setMicroseconds, unsigned int)
ZEMJ_SETTER(ZemDuration, ZemDuration, jboolean, jniSetNegative, setNegative, bool)
