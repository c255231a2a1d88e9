// VobModule: what a library installs to serve the repository: the domains
// of its domain types, the RDF factories of its domains, its per-repository
// managers and special RDF-to-XML conversions. Each library makes one
// instance, which links itself at the front of the process-wide list; the
// list is asked front first, so the module installed last answers first.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include "vobcore/domain_type.h"
#include "vobcore_export.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class RdfProperty;
class VobDomain;
class VobManager;
class VobRdfFactory;
class VobRepositoryImpl;
class VobTypeInfo;

class VOBCORE_EXPORT VobModule {
 public:
  // Unlinks the module.
  virtual ~VobModule();
  VobModule(const VobModule&) = delete;
  VobModule& operator=(const VobModule&) = delete;

  // The first factory a module makes for the domain, or null (owned by the
  // caller).
  static VobRdfFactory* createFactory(const VobDomain& domain);
  // The null, root and namespace domains for types 0 to 2; otherwise the
  // first module's answer, or the null domain when none answers.
  static const VobDomain& getDomain(VobDomainType type);
  // The first manager a module makes for the class and repository, or null.
  static VobManager* createManager(const VobTypeInfo& type, VobRepositoryImpl& repository);
  // True at the first module that wrote the property in its own way.
  static bool rdfToXmlSpecConv(const RdfProperty& property, xercesc::DOMElement& element);

 protected:
  // Installs the module.
  VobModule();
  // Links the module at the front of the list (once).
  void installReq();

  virtual VobRdfFactory* reqCreateFactory(const VobDomain& domain) = 0;
  virtual VobManager* reqCreateManager(const VobTypeInfo& type, VobRepositoryImpl& repository) = 0;
  virtual const VobDomain* reqGetDomain(VobDomainType type) = 0;
  virtual bool reqRdfToXmlSpecConv(const RdfProperty& property, xercesc::DOMElement& element);

 private:
  // The first answer `ask` gives, front first, under the list lock.
  template <typename Answer, typename Ask>
  static Answer walk(Ask ask);

  bool m_installed = false;
  VobModule* m_next = nullptr;
  static VobModule* s_first;
};
