// Shapes shared by the natives of the value classes (dates, durations,
// qualified names, time zones): construct, clone, finalise, and one getter
// or setter per part. Each expands to one exported JNI function with its
// own trace block named <Class>_<method>; the including file defines kUnit
// (the source unit its failed checks name) and its trace unit.
#pragma once

#include "native_frame.h"

// jlong Java_..._<Class>_jni<Class>(): a new object of the empty constructor.
#define ZEMJ_NEW(Class, Type)                                                                   \
  extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_##Class##_jni##Class(JNIEnv* env, \
                                                                                   jclass) {    \
    ZEMJ_TRACE(#Class "_jni" #Class, << "");                                                    \
    return zemj::guarded<jlong>(env, kUnit, [&] {                                               \
      const jlong handle = zemj::newHandle<Type>();                                             \
      ZEMJ_TRACE_RETURN(handle);                                                                \
      return handle;                                                                            \
    });                                                                                         \
  }

// jlong Java_..._<Class>_jniClone(long handle): a new, independent copy.
#define ZEMJ_CLONE(Class, Type)                                                        \
  extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_##Class##_jniClone(      \
      JNIEnv* env, jobject, jlong handle) {                                            \
    ZEMJ_TRACE(#Class "_jniClone", << "handle(" << handle << ") ");                    \
    return zemj::onObject<Type, jlong>(env, kUnit, handle, __LINE__, [&](Type& self) { \
      const jlong copy = zemj::newHandle<Type>(self);                                  \
      ZEMJ_TRACE_RETURN(copy);                                                         \
      return copy;                                                                     \
    });                                                                                \
  }

// void Java_..._<Class>_jniFinalize(long handle): deletes an owned object;
// handle 0 does nothing.
#define ZEMJ_FINALIZE(Class, Type)                                                  \
  extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_##Class##_jniFinalize( \
      JNIEnv* env, jclass, jlong handle) {                                          \
    ZEMJ_TRACE(#Class "_jniFinalize", << "handle(" << handle << ") ");              \
    zemj::guarded<void>(env, kUnit, [&] { zemj::deleteHandle<Type>(handle); });     \
  }

// <JType> Java_..._<Class>_<method>(long handle): one part, passed through
// as the Java type (32 bits unchanged for unsigned parts).
#define ZEMJ_GETTER(Class, Type, JType, method, call)                                  \
  extern "C" JNIEXPORT JType JNICALL Java_com_orvane_vela_zem_##Class##_##method(      \
      JNIEnv* env, jobject, jlong handle) {                                            \
    ZEMJ_TRACE(#Class "_" #method, << "handle(" << handle << ") ");                    \
    return zemj::onObject<Type, JType>(env, kUnit, handle, __LINE__, [&](Type& self) { \
      const auto value = static_cast<JType>(self.call());                              \
      ZEMJ_TRACE_RETURN(value);                                                        \
      return value;                                                                    \
    });                                                                                \
  }

// void Java_..._<Class>_<method>(long handle, <JType> value): stores one
// part as given.
#define ZEMJ_SETTER(Class, Type, JType, method, call, Arg)                                 \
  extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_##Class##_##method(           \
      JNIEnv* env, jobject, jlong handle, JType value) {                                   \
    ZEMJ_TRACE(#Class "_" #method, << "handle(" << handle << ") value(" << value << ") "); \
    zemj::onObject<Type, void>(env, kUnit, handle, __LINE__,                               \
                               [&](Type& self) { self.call(static_cast<Arg>(value)); });   \
  }

// String Java_..._<Class>_<method>(long handle): a text part, as UTF-16.
#define ZEMJ_TEXT_GETTER(Class, Type, method, call)                                      \
  extern "C" JNIEXPORT jstring JNICALL Java_com_orvane_vela_zem_##Class##_##method(      \
      JNIEnv* env, jobject, jlong handle) {                                              \
    ZEMJ_TRACE(#Class "_" #method, << "handle(" << handle << ") ");                      \
    return zemj::onObject<Type, jstring>(env, kUnit, handle, __LINE__, [&](Type& self) { \
      return ZemJUtil::newString(env, self.call());                                      \
    });                                                                                  \
  }

// void Java_..._<Class>_<method>(long handle, String text): null is empty.
#define ZEMJ_TEXT_SETTER(Class, Type, method, call)                                             \
  extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_##Class##_##method(                \
      JNIEnv* env, jobject, jlong handle, jstring text) {                                       \
    ZEMJ_TRACE(#Class "_" #method, << "handle(" << handle << ") ");                             \
    zemj::onObject<Type, void>(env, kUnit, handle, __LINE__,                                    \
                               [&](Type& self) { self.call(ZemJUtil::jstrToStr(env, text)); }); \
  }
