#include "vobmf/msg_format_module.h"

#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/pool_ctrl.h"

struct VobMsgFormatModuleHolder {
  static void install() {
    static VobPoolCtrl ctrl;
    static VobPoolCtrlList list;
    static VobMutex* const mutex = new VobMutex;
    vobPoolGet<VobMsgFormatModule>(ctrl, *mutex, list, [] { return new VobMsgFormatModule; });
  }
};

void VobMsgFormatModule::install() { VobMsgFormatModuleHolder::install(); }

void vobInitMsgFormatApi() { VobMsgFormatModule::install(); }

VobRdfFactory* VobMsgFormatModule::reqCreateFactory(const VobDomain& domain) {
  // Only message formats and function libraries have loaders so far; the
  // framework finds no factory for the other definition kinds.
  const VobDomainType type = domain.type();
  return type == VOB_DOMAIN_MESSAGE_FORMAT || type == VOB_DOMAIN_FUNCTION_LIBRARY ? new VobMfFactory
                                                                                  : nullptr;
}

VobManager* VobMsgFormatModule::reqCreateManager(const VobTypeInfo& type,
                                                 VobRepositoryImpl& repository) {
  return type == VobMsgFormatManager::rttiClassInfo() ? new VobMsgFormatManager(repository)
                                                      : nullptr;
}

const VobDomain* VobMsgFormatModule::reqGetDomain(VobDomainType type) {
  switch (type) {
    case VOB_DOMAIN_MESSAGE_FORMAT:
      return &VobDataDefDomain::getInstance();
    case VOB_DOMAIN_MESSAGE_MAP:
      return &VobMapDefDomain::getInstance();
    case VOB_DOMAIN_XML_ENTITY:
      return &VobXmlEntityDomain::getInstance();
    case VOB_DOMAIN_FUNCTION_LIBRARY:
      return &VobFuncLibDefDomain::getInstance();
    case VOB_DOMAIN_XML_SCHEMA:
      return &VobXmlSchemaDomain::getInstance();
    default:
      return nullptr;
  }
}
