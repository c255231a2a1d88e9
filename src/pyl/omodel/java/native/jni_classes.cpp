#include "jni_classes.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "jni_failures.h"

namespace pyljni {

namespace {

std::mutex g_making;
std::atomic<JniClasses*> g_classes{nullptr};

void deleteGlobals(JNIEnv* env, const JniClasses& classes) noexcept {
  for (jclass type : {classes.string, classes.bytes, classes.stringArray, classes.bytesArray})
    if (type) env->DeleteGlobalRef(type);
}

jclass globalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (!local) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  // A table without room returns null with nothing pending: the caller
  // still has to find an exception.
  if (!global && !env->ExceptionCheck()) {
    jclass full = env->FindClass("java/lang/OutOfMemoryError");
    if (full) env->ThrowNew(full, "no room for a global reference");
  }
  return global;
}

}  // namespace

const JniClasses& jniClasses(JNIEnv* env) {
  if (const JniClasses* made = g_classes.load(std::memory_order_acquire)) return *made;
  std::lock_guard<std::mutex> lock(g_making);
  if (const JniClasses* made = g_classes.load(std::memory_order_relaxed)) return *made;
  auto* classes = new JniClasses;
  const std::pair<jclass*, const char*> wanted[] = {{&classes->string, "java/lang/String"},
                                                    {&classes->bytes, "[B"},
                                                    {&classes->stringArray, "[Ljava/lang/String;"},
                                                    {&classes->bytesArray, "[[B"}};
  for (const auto& [slot, name] : wanted) {
    // No further VM call with an exception pending.
    *slot = globalClass(env, name);
    if (*slot) continue;
    deleteGlobals(env, *classes);
    delete classes;
    throw PylJavaException{};
  }
  g_classes.store(classes, std::memory_order_release);
  return *classes;
}

void releaseJniClasses(JNIEnv* env) noexcept {
  std::lock_guard<std::mutex> lock(g_making);
  JniClasses* classes = g_classes.exchange(nullptr, std::memory_order_acq_rel);
  if (!classes) return;
  deleteGlobals(env, *classes);
  delete classes;
}

}  // namespace pyljni
