// ZemJRange: a field's length range as a new Java long[2]: the minimum,
// then the maximum, both unsigned; an unlimited maximum (all 32 bits set)
// becomes Long.MAX_VALUE.
#pragma once

#include <jni.h>

#include "zemphf/zem_range.h"

class ZemJRange {
 public:
  ZemJRange(JNIEnv* env, const ZemRange& range);
  // The array, handed over to the caller.
  jlongArray release() { return m_javaObj; }

 private:
  JNIEnv* m_env;
  jlongArray m_javaObj;
};
