// Natives of the test class TraceProbe: the shared trace capture around
// raw operations made from Java, its lines handed back as strings.
#include <jni.h>

#include <memory>
#include <string>

#include "vela_test/trace_capture.h"

namespace {

std::unique_ptr<vela_test::TraceCapture>& capture() {
  static std::unique_ptr<vela_test::TraceCapture> current;
  return current;
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_TraceProbe_start(JNIEnv* env, jclass, jstring setting) {
  const char* text = env->GetStringUTFChars(setting, nullptr);
  if (!text) return;
  capture().reset();
  capture() = std::make_unique<vela_test::TraceCapture>(text);
  env->ReleaseStringUTFChars(setting, text);
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_TraceProbe_stop(JNIEnv* env, jclass) {
  std::unique_ptr<vela_test::TraceCapture> done = std::move(capture());
  if (!done) return nullptr;
  const auto& lines = done->lines();
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
  for (size_t i = 0; out && i < lines.size(); ++i) {
    jstring line = env->NewStringUTF(lines[i].c_str());
    if (!line) return nullptr;
    env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
    env->DeleteLocalRef(line);
  }
  return out;
}
