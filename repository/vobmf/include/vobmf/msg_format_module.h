// The module of the message-format library: it gives the repository
// framework the five definition domains by domain type. A program installs
// it once, before it asks a repository for definitions; later calls do
// nothing.
#pragma once

#include "vobcore/impl/module.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobMsgFormatModule : public VobModule {
 public:
  // Installs the module once per process.
  static void install();

 protected:
  VobRdfFactory* reqCreateFactory(const VobDomain& domain) override;
  VobManager* reqCreateManager(const VobTypeInfo& type, VobRepositoryImpl& repository) override;
  const VobDomain* reqGetDomain(VobDomainType type) override;
  // Texts that must keep their exact content (DTDs, entity values, schema
  // documents, restriction values with blanks at an edge) become CDATA
  // elements; "action" and "additionalXmlSchema" become text elements.
  bool reqRdfToXmlSpecConv(const RdfProperty& property, xercesc::DOMElement& element) override;

 private:
  friend struct VobMsgFormatModuleHolder;
  VobMsgFormatModule() = default;
};

// The same as VobMsgFormatModule::install.
extern "C" VOBMF_EXPORT void vobInitMsgFormatApi();
