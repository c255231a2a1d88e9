/*
 * Builds the Java array completely in the constructor, so a ZemJRange that exists holds both
 * bounds, and any failure leaves as an exception instead.
 */
#include "field_range.h"

#include <cstdint>

#include "native_frame.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {
constexpr const char* kUnit = "zemjhf/zemjrng";
constexpr jlong kUnlimited = INT64_MAX;
}  // namespace

ZemJRange::ZemJRange(JNIEnv* env, const ZemRange& range) : m_env(env), m_javaObj(nullptr) {
  ZEMJ_TRACE("ZemJRange::ZemJRange",
             << "min(" << range.getMin() << ") max(" << range.getMax() << ") ");
  m_javaObj = m_env->NewLongArray(2);
  if (m_javaObj == nullptr) {
    // Keep the VM's own out-of-memory report when it left one.
    if (m_env->ExceptionCheck()) throw zemj::JavaPending{};
    zemThrowCheck("m_javaObj", __LINE__, kUnit);
  }
  // Unlimited is tested before widening; otherwise it would reach Java as the plain number
  // 4294967295. Every other maximum, up to 4294967294, stays positive in a jlong.
  const jlong bounds[2] = {
      static_cast<jlong>(range.getMin()),
      range.getMax() == ZEMRANGE_UNLIMITED ? kUnlimited : static_cast<jlong>(range.getMax())};
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - pjlongArray[0](" << bounds[0] << ") pjlongArray[1](" << bounds[1]
                     << ") " << std::flush;
  m_env->SetLongArrayRegion(m_javaObj, 0, 2, bounds);
  // SetLongArrayRegion returns nothing, so a failure shows only as a pending exception.
  if (m_env->ExceptionCheck()) throw zemj::JavaPending{};
}
