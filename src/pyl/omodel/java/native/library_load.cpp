// The library's load and unload hooks: the classes the raw operations ask
// about are made once here, before any native runs, and freed when the
// class loader that loaded the library goes.
#include <jni.h>

#include "jni_classes.h"
#include "jni_failures.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
  try {
    pyljni::jniClasses(env);
  } catch (const pyljni::PylJavaException&) {
    // The VM's exception stays pending and fails the load.
    return JNI_ERR;
  }
  return JNI_VERSION_1_8;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK)
    pyljni::releaseJniClasses(env);
}
