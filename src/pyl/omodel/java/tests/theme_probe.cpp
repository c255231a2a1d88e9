// Natives of the test class ThemeProbe: the marshalling of pyljni fed with
// synthetic buffers, so the Java side reads the table of theme buffers the
// object API reads.
#include <jni.h>

#include <vector>

#include "java_object.h"
#include "jni_text.h"
#include "jx_env.h"
#include "native_entry.h"
#include "theme_marshal.h"

RAS1_DEFINE_UNIT("PYLJNIPR");

extern "C" JNIEXPORT jobject JNICALL Java_ThemeProbe_themeInfo(JNIEnv* env, jclass,
                                                               jbyteArray bytes, jboolean client) {
  PYLJNI_TRACE("Java_ThemeProbe_themeInfo");
  return pyljni::guardedNative<jobject>(env, pyljniBlock_, [&] {
    // An exact-size copy, so a read past its end is seen.
    const std::vector<uint8_t> data = pyljni::bytesOf(env, bytes);
    return pyljni::newThemeInfo(env, theme_buffers::Bytes{data.data(), data.size()}, client == 1);
  });
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_ThemeProbe_trailerRecord(JNIEnv* env, jclass,
                                                                      jobjectArray trailers) {
  PYLJNI_TRACE("Java_ThemeProbe_trailerRecord");
  return pyljni::guardedNative<jbyteArray>(env, pyljniBlock_, [&] {
    const std::vector<uint8_t> record = pyljni::trailerRecordOf(env, trailers);
    return pyljni::newByteArray(env, record.data(), record.size());
  });
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_ThemeProbe_workflowRecord(JNIEnv* env, jclass,
                                                                       jobject workflow) {
  PYLJNI_TRACE("Java_ThemeProbe_workflowRecord");
  return pyljni::guardedNative<jbyteArray>(env, pyljniBlock_, [&] {
    uint32_t routes = 0;
    const std::vector<uint8_t> record = pyljni::workflowRecordOf(env, workflow, routes);
    return pyljni::newByteArray(env, record.data(), pylWorkflowSize5(routes));
  });
}

// A Java string copied into a 132-byte name field, the rule of every name
// the natives hand the core.
extern "C" JNIEXPORT jbyteArray JNICALL Java_ThemeProbe_nameField(JNIEnv* env, jclass,
                                                                  jstring text) {
  PYLJNI_TRACE("Java_ThemeProbe_nameField");
  return pyljni::guardedNative<jbyteArray>(env, pyljniBlock_, [&] {
    char field[PYL_TEXT_FIELD];
    pyljni::copyToField(pyljni::utf8Of(env, text), field, sizeof field);
    return pyljni::newByteArray(env, field, sizeof field);
  });
}

// The Java string the natives make of the core's UTF-8 bytes.
extern "C" JNIEXPORT jstring JNICALL Java_ThemeProbe_textOf(JNIEnv* env, jclass, jbyteArray bytes) {
  PYLJNI_TRACE("Java_ThemeProbe_textOf");
  return pyljni::guardedNative<jstring>(env, pyljniBlock_, [&] {
    const std::vector<uint8_t> data = pyljni::bytesOf(env, bytes);
    return pyljni::newJavaString(env, reinterpret_cast<const char*>(data.data()), data.size());
  });
}
