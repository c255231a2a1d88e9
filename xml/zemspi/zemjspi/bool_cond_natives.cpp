// Natives of com.orvane.vela.zemspi.ZemBoolCond: a condition of the map
// language compiled once for a message format (a ZemSpiExpr on the heap,
// named by the handle) and evaluated over raw data or over a message of
// the helper-function bindings.
#include "com_orvane_vela_zemspi_ZemBoolCond.h"
#include "native_frame.h"
#include "zemconv/spi_expr.h"
#include "zemphf/zem_message.h"

RAS1_DEFINE_UNIT("ZEMJSPI");

namespace {
constexpr const char* kUnit = "zemspi/zemjspi/zemjbcnd";
}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zemspi_ZemBoolCond_init(JNIEnv* env, jclass,
                                                                                jstring format,
                                                                                jstring condition) {
  ZEMJ_TRACE("ZemBoolCond_init", << "jfmt(" << zemj::traceText(env, format) << ") jexpr("
                                 << zemj::traceText(env, condition) << ") ");
  return zemj::guarded<jlong>(env, kUnit, [&] {
    const jlong handle = zemj::newHandle<ZemSpiExpr>(ZemJUtil::jstrToStr(env, format),
                                                     ZemJUtil::jstrToStr(env, condition));
    ZEMJ_TRACE_RETURN(handle);
    return handle;
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_orvane_vela_zemspi_ZemBoolCond_doEvaluate__J_3B(
    JNIEnv* env, jobject, jlong condition, jbyteArray data) {
  ZEMJ_TRACE("ZemBoolCond_doEvaluate(data)", << "jbcond(" << condition << ") ");
  return zemj::guarded<jboolean>(env, kUnit, [&]() -> jboolean {
    ZEMJ_CHECK(ZemSpiExpr, condition, "jbcond");
    if (data == nullptr) zemThrowCheck("jdata", __LINE__, kUnit);
    const zemj::ByteArrayElements bytes(env, data);
    ZEMJ_TRACE_DUMP("data", bytes.data(), bytes.size());
    const bool value = zemj::fromHandle<ZemSpiExpr>(condition).evalBool(bytes.data(), bytes.size());
    ZEMJ_TRACE_RETURN(value);
    return value ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_orvane_vela_zemspi_ZemBoolCond_doEvaluate__JJ(
    JNIEnv* env, jobject, jlong condition, jlong message) {
  ZEMJ_TRACE("ZemBoolCond_doEvaluate(msg)",
             << "jbcond(" << condition << ") hmsg(" << message << ") ");
  return zemj::guarded<jboolean>(env, kUnit, [&]() -> jboolean {
    ZEMJ_CHECK(ZemSpiExpr, condition, "jbcond");
    ZEMJ_CHECK(ZemMessage, message, "hmsg");
    const ZemMessage& msg = zemj::fromHandle<ZemMessage>(message);
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - msg(" << &msg << ") " << std::flush;
    const bool value = zemj::fromHandle<ZemSpiExpr>(condition).evalBool(msg);
    ZEMJ_TRACE_RETURN(value);
    return value ? JNI_TRUE : JNI_FALSE;
  });
}

// Unlike the finalisers of the helper-function classes, handle 0 is an
// error here.
extern "C" JNIEXPORT void JNICALL
Java_com_orvane_vela_zemspi_ZemBoolCond_doFinalize(JNIEnv* env, jclass, jlong condition) {
  ZEMJ_TRACE("ZemBoolCond_doFinalize", << "jbcond(" << condition << ") ");
  zemj::guarded<void>(env, kUnit, [&] {
    // Checked, not pinned: the delete waits for every pin.
    zemj::checkHandle<ZemSpiExpr>(condition, "jbcond", kUnit, __LINE__);
    zemj::deleteHandle<ZemSpiExpr>(condition);
  });
}
