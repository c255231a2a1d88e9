// Natives of com.orvane.vela.zem.ZemQName: texts cross as UTF-16 both
// ways, so every character arrives unchanged; null Java strings are empty.
#include "com_orvane_vela_zem_ZemQName.h"
#include "value_natives.h"
#include "zemphf/zem_qname.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {
constexpr const char* kUnit = "zemjhf/zemjqn";
}  // namespace

extern "C" JNIEXPORT jlong JNICALL
Java_com_orvane_vela_zem_ZemQName_jniZemQName__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jclass, jstring name, jstring nsUri) {
  ZEMJ_TRACE("ZemQName_jniZemQName(name,uri)", << "");
  return zemj::guarded<jlong>(env, kUnit, [&] {
    const jlong handle =
        zemj::newHandle<ZemQName>(ZemJUtil::jstrToStr(env, name), ZemJUtil::jstrToStr(env, nsUri));
    ZEMJ_TRACE_RETURN(handle);
    return handle;
  });
}

extern "C" JNIEXPORT jlong JNICALL
Java_com_orvane_vela_zem_ZemQName_jniZemQName__Ljava_lang_String_2Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jclass, jstring prefix, jstring localPart, jstring nsUri) {
  ZEMJ_TRACE("ZemQName_jniZemQName(prefix,part,uri)", << "");
  return zemj::guarded<jlong>(env, kUnit, [&] {
    const jlong handle = zemj::newHandle<ZemQName>(ZemJUtil::jstrToStr(env, prefix),
                                                   ZemJUtil::jstrToStr(env, localPart),
                                                   ZemJUtil::jstrToStr(env, nsUri));
    ZEMJ_TRACE_RETURN(handle);
    return handle;
  });
}

ZEMJ_CLONE(ZemQName, ZemQName)
ZEMJ_FINALIZE(ZemQName, ZemQName)

ZEMJ_TEXT_GETTER(ZemQName, ZemQName, jniGetName, getName)
ZEMJ_TEXT_GETTER(ZemQName, ZemQName, jniGetNsPrefix, getNsPrefix)
ZEMJ_TEXT_GETTER(ZemQName, ZemQName, jniGetLocalPart, getLocalPart)
ZEMJ_TEXT_GETTER(ZemQName, ZemQName, jniGetNsUri, getNsUri)

ZEMJ_TEXT_SETTER(ZemQName, ZemQName, jniSetName, setName)
ZEMJ_TEXT_SETTER(ZemQName, ZemQName, jniSetNsPrefix, setNsPrefix)
ZEMJ_TEXT_SETTER(ZemQName, ZemQName, jniSetLocalPart, setLocalPart)
ZEMJ_TEXT_SETTER(ZemQName, ZemQName, jniSetNsUri, setNsUri)
