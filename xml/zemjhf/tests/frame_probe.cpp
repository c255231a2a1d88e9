// Natives of the test class FrameTest over the shared native frame: errors
// of every kind thrown inside guarded, and strings through ZemJUtil, so
// the Java side sees what the frame makes of them.
#include <stdexcept>
#include <string>
#include <vector>

#include "native_frame.h"

namespace {
constexpr const char* kUnit = "zemjhf/probe";
}  // namespace

// Raises an error (level 0) with `depth` errors below it, level i + 1 the
// secondary of level i; level i has return code 100 + i, position i, layer
// 10 + i, reason 20 + i and a message with a character beyond ASCII.
extern "C" JNIEXPORT jint JNICALL Java_FrameTest_raiseChain(JNIEnv* env, jclass, jint depth) {
  return zemj::guarded<jint>(env, kUnit, [&]() -> jint {
    std::vector<VobError> chain;
    for (int level = depth; level >= 0; --level) {
      const std::string message = "level " + std::to_string(level) + " \xC3\xA9";
      const std::string location = "place " + std::to_string(level);
      chain.emplace_back(100 + level, level, 10 + level, 20 + level, VobError::TRANSIENT,
                         location.c_str(), message.c_str(),
                         chain.empty() ? nullptr : &chain.back());
    }
    throw chain.back();
  });
}

extern "C" JNIEXPORT jlong JNICALL Java_FrameTest_raiseOutOfMemory(JNIEnv* env, jclass) {
  return zemj::guarded<jlong>(env, kUnit, []() -> jlong { throw std::bad_alloc(); });
}

extern "C" JNIEXPORT jboolean JNICALL Java_FrameTest_raiseUnexpected(JNIEnv* env, jclass) {
  return zemj::guarded<jboolean>(env, kUnit,
                                 []() -> jboolean { throw std::runtime_error("boom"); });
}

extern "C" JNIEXPORT jstring JNICALL Java_FrameTest_roundTrip(JNIEnv* env, jclass, jstring text) {
  return zemj::guarded<jstring>(
      env, kUnit, [&] { return ZemJUtil::newString(env, ZemJUtil::jstrToStr(env, text)); });
}

// A native-code-page text (UTF-8 bytes) as a Java string.
extern "C" JNIEXPORT jstring JNICALL Java_FrameTest_nativeText(JNIEnv* env, jclass,
                                                               jbyteArray bytes) {
  return zemj::guarded<jstring>(env, kUnit, [&] {
    const zemj::ByteArrayElements elements(env, bytes);
    const std::string text(reinterpret_cast<const char*>(elements.data()), elements.size());
    return ZemJUtil::strToJstr(env, text.c_str());
  });
}
