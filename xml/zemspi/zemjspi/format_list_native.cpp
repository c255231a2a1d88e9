// The native of com.orvane.vela.zemspi.ZemSpi: the names of the message
// formats (groups and XML documents) stored one level below the
// message-format branch of one namespace, searched afresh on every call.
#include <string>

#include "com_orvane_vela_zemspi_ZemSpi.h"
#include "native_frame.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/search_set.h"
#include "vobmf/msg_format_manager.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/text_conversion.h"

RAS1_DEFINE_UNIT("ZEMJSPI");

namespace {

constexpr const char* kUnit = "zemspi/zemjspi/zemjspi";
constexpr const char* kFormatFilter = "(|(mdrtype=Group)(mdrtype=XmlDocument))";
constexpr int kOneLevel = 1;

// The process's handle on the default repository (the shared connection
// the directory settings name), made by the first call, once.
VobRepository& repository() {
  static VobRepository instance;
  return instance;
}

// "dc=MessageFormat,dc=Metadata," then the namespace's own entry (none for
// null: the root's branch) and the repository's root DN.
std::u16string formatBranch(JNIEnv* env, jstring nameSpace, VobMsgFormatManager& manager) {
  std::u16string base = u"dc=MessageFormat,dc=Metadata,";
  if (nameSpace != nullptr) {
    const ZemStr text = ZemJUtil::jstrToStr(env, nameSpace);
    const VobId id = VobNamespaceDomain::getInstance().parseId(
        std::u16string(text.getUtf16(), text.getUtf16Len()));
    base += id.makeAbs().entryDn();
  }
  return base + manager.getRootDn();
}

}  // namespace

extern "C" JNIEXPORT jobjectArray JNICALL
Java_com_orvane_vela_zemspi_ZemSpi_getFormatList(JNIEnv* env, jclass, jstring nameSpace) {
  ZEMJ_TRACE("ZemSpi_getFormatList", << "jnsId(" << zemj::traceText(env, nameSpace) << ") ");
  return zemj::guarded<jobjectArray>(env, kUnit, [&] {
    VobRepository& repo = repository();
    vobInitMsgFormatApi();
    VobMsgFormatManager& manager = VobMsgFormatManager::get(repo);
    const std::u16string base = formatBranch(env, nameSpace, manager);
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - mfDn(" << vobTraceStr(base.c_str()) << ") " << std::flush;
    VobSearchSetList results;
    VobSearchSet request(base);
    request.add("cn", u"");
    manager.search(results, request, kFormatFilter, kOneLevel);

    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) throw zemj::JavaPending{};
    jobjectArray names =
        env->NewObjectArray(static_cast<jsize>(results.size()), stringClass, nullptr);
    if (names == nullptr) throw zemj::JavaPending{};
    jsize index = 0;
    for (const VobSearchSet& entry : results) {
      const std::u16string cn = entry.getCn();
      uint32_t substitutions = 0;
      const std::string name =
          vobToMbcs(cn.data(), static_cast<uint32_t>(cn.size()), false, &substitutions);
      if (trc.on(VOB_TRACE_DETAIL))
        trc.os(__LINE__) << "Detail - fmt(" << name << ") " << std::flush;
      jstring element = ZemJUtil::strToJstr(env, name.c_str());
      env->SetObjectArrayElement(names, index++, element);
      // One local reference at a time, however long the list.
      env->DeleteLocalRef(element);
      if (env->ExceptionCheck()) throw zemj::JavaPending{};
    }
    ZEMJ_TRACE_RETURN(index);
    return names;
  });
}
