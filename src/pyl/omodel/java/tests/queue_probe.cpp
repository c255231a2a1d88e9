// Natives of the test class QueueProbe: the raw bytes of a message waiting
// in the embedded queue manager, trailers included, for the interpretation
// of a message as a business element holds it.
#include <jni.h>

#include <string>

#include "waiting_data.h"

namespace {

std::string utf8(JNIEnv* env, jstring text) {
  const char* chars = text ? env->GetStringUTFChars(text, nullptr) : nullptr;
  if (!chars) return {};
  std::string copy(chars);
  env->ReleaseStringUTFChars(text, chars);
  return copy;
}

}  // namespace

// Null when the queue holds no message.
extern "C" JNIEXPORT jbyteArray JNICALL Java_QueueProbe_waitingMessage(JNIEnv* env, jclass,
                                                                       jstring home,
                                                                       jstring queue) {
  const std::string raw = pylo_test::waitingMessage(utf8(env, home), utf8(env, queue).c_str());
  if (raw.empty()) return nullptr;
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(raw.size()));
  if (bytes)
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(raw.size()),
                            reinterpret_cast<const jbyte*>(raw.data()));
  return bytes;
}
