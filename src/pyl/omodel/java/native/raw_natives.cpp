// The natives of the raw connection class: one operation per call over the
// three parameter arrays. A broken slot contract ends the operation with a
// Java VelaError carrying the failed condition and the result 2; the slots
// are then left as they were.
#include <string>

#include "com_orvane_vela_pyl_raw_PylNativeConnection.h"
#include "jx_oper.h"
#include "native_entry.h"

RAS1_DEFINE_UNIT("PYLJNIRW");

extern "C" JNIEXPORT jint JNICALL Java_com_orvane_vela_pyl_raw_PylNativeConnection_nativeOper(
    JNIEnv* env, jclass, jintArray jip, jobjectArray jop, jlongArray jlp) {
  PYLJNI_TRACE("Java_com_orvane_vela_pyl_raw_PylNativeConnection_nativeOper");
  return pyljni::guardedNative<jint>(env, pyljniBlock_, [&]() -> jint {
    try {
      pyljni::VelaJxOper oper(env, jip, jop, jlp);
      const int code = oper.doOper();
      oper.commit();
      return code;
    } catch (const pyljni::SlotContractError& broken) {
      const std::string text = std::string("pyljni assertion : '") + broken.what() + "'";
      PYLJNI_LINE(Note, "%s", text.c_str());
      pyljni::throwVelaError(env, text.c_str());
      return 2;
    } catch (const pyljni::PylJavaException&) {
      // A VM call failed: its exception stays pending for the caller.
      return 2;
    }
  });
}

extern "C" JNIEXPORT jint JNICALL
Java_com_orvane_vela_pyl_raw_PylNativeConnection_nativeEncoding(JNIEnv*, jclass) {
  return 1;
}
