#include "vobmf/msg_format_module.h"

#include <xercesc/dom/DOM.hpp>

#include "vobcore/rdf/model.h"
#include "vobcore/rdf/writer.h"
#include "vobdom/dom_helpers.h"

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
  const VobDomainType type = domain.type();
  const bool loadable = type == VOB_DOMAIN_MESSAGE_FORMAT || type == VOB_DOMAIN_MESSAGE_MAP ||
                        type == VOB_DOMAIN_FUNCTION_LIBRARY || type == VOB_DOMAIN_XML_ENTITY ||
                        type == VOB_DOMAIN_XML_SCHEMA;
  return loadable ? new VobMfFactory : nullptr;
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

namespace {

bool isProperty(const RdfProperty& property, int32_t code) {
  return property.type() == VobMfFactory::getId(code);
}

bool hasTag(const xercesc::DOMElement& element, const char16_t* tag) {
  return std::u16string(element.getTagName()) == tag;
}

bool hasBlankEdge(const std::u16string& text) {
  return !text.empty() && (text.front() == u' ' || text.back() == u' ');
}

// An element named after the property, holding the literal text.
void appendElement(const RdfProperty& property, xercesc::DOMElement& parent, bool cdata) {
  const std::u16string& text = property.value()->toLiteral()->value();
  if (!cdata) {
    RdfWriter::addTextElement(parent, property.type().name().c_str(), text);
    return;
  }
  zemAddCDATA(zemAddElem(&parent, property.type().name().c_str()), text.c_str());
}

}  // namespace

bool VobMsgFormatModule::reqRdfToXmlSpecConv(const RdfProperty& property,
                                             xercesc::DOMElement& element) {
  if (isProperty(property, VobMfFactory::P_INTERNAL_DTD) ||
      (hasTag(element, u"XmlEntity") && isProperty(property, VobMfFactory::P_VALUE)) ||
      (hasTag(element, u"XmlSchema") && isProperty(property, VobMfFactory::P_DOCUMENT))) {
    appendElement(property, element, true);
    return true;
  }
  if (isProperty(property, VobMfFactory::P_VALUE) && hasTag(element, u"restriction")) {
    if (!hasBlankEdge(property.value()->toLiteral()->value())) return false;
    appendElement(property, element, true);
    return true;
  }
  if (isProperty(property, VobMfFactory::P_ACTION) ||
      isProperty(property, VobMfFactory::P_ADDITIONAL_XML_SCHEMA)) {
    appendElement(property, element, false);
    return true;
  }
  return false;
}
