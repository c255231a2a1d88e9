// Shapes of the ZemField natives: each expands to one exported JNI
// function of com.orvane.vela.zem.ZemField with its own trace block
// "ZemField_<method>", checking the field handle ("handle") first. The
// including file defines kUnit and its trace unit.
#pragma once

#include "native_frame.h"
#include "zemphf/zem_field.h"

#define ZEMJ_FIELD_NATIVE(JType, method, ...)                                    \
  extern "C" JNIEXPORT JType JNICALL Java_com_orvane_vela_zem_ZemField_##method( \
      JNIEnv* env, jobject, jlong handle __VA_OPT__(, ) __VA_ARGS__)

// A query without arguments whose result passes to Java as JType.
#define ZEMJ_FIELD_QUERY(JType, method, call)                                                  \
  ZEMJ_FIELD_NATIVE(JType, method) {                                                           \
    ZEMJ_TRACE("ZemField_" #method, << "handle(" << handle << ") ");                           \
    return zemj::onObject<ZemField, JType>(env, kUnit, handle, __LINE__, [&](ZemField& self) { \
      const auto value = static_cast<JType>(self.call());                                      \
      ZEMJ_TRACE_RETURN(value);                                                                \
      return value;                                                                            \
    });                                                                                        \
  }

// A text of the field, as UTF-16.
#define ZEMJ_FIELD_TEXT(method, call)                                                            \
  ZEMJ_FIELD_NATIVE(jstring, method) {                                                           \
    ZEMJ_TRACE("ZemField_" #method, << "handle(" << handle << ") ");                             \
    return zemj::onObject<ZemField, jstring>(env, kUnit, handle, __LINE__, [&](ZemField& self) { \
      return ZemJUtil::newString(env, self.call());                                              \
    });                                                                                          \
  }

// An action without arguments or result.
#define ZEMJ_FIELD_ACTION(method, call)                                   \
  ZEMJ_FIELD_NATIVE(void, method) {                                       \
    ZEMJ_TRACE("ZemField_" #method, << "handle(" << handle << ") ");      \
    zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__,          \
                                   [&](ZemField& self) { self.call(); }); \
  }
