// VobRdfFactory: builds a repository object from its definition stanza.
// The module of the object's domain gives a derived factory, which builds
// the typed object from the parsed RDF; the base parses the "definition"
// text, sets identifier, description and version, and collects the
// loaders' reports into one error. A factory lives for one load.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "vobcore/count_ref.h"
#include "vobcore/domain_type.h"
#include "vobcore/rdf/helper.h"
#include "vobcore_export.h"

class Rdf;
class VobDomain;
class VobId;
class VobObjectImpl;
class VobStanza;

class VOBCORE_EXPORT VobRdfFactory : public RdfErrorHandler {
 public:
  ~VobRdfFactory() override;
  VobRdfFactory(const VobRdfFactory&) = delete;
  VobRdfFactory& operator=(const VobRdfFactory&) = delete;

  using RdfErrorHandler::error;
  void error(const char* format, const char* argument) override;
  // Appends "\tSchema error: " and the message as one line.
  void error(const char* message) override;

  // The factory a module makes for the domain, initialised from the
  // stanza's version (compatver, else version); null when none serves it.
  static std::unique_ptr<VobRdfFactory> get(const VobDomain& domain, const VobStanza& stanza);
  // The object of the stanza, named by its identifier. `rdf` is parsed
  // from the stanza when empty and kept for the caller. Failures of the
  // definition raise VOBRC_INVALID_OBJECT; with ignoreRdfErrors the
  // loaders' reports are dropped.
  static VobCountRef<VobObjectImpl> loadObj(std::unique_ptr<VobStanza>& stanza,
                                            std::unique_ptr<Rdf>& rdf, bool ignoreRdfErrors);
  // Loads a definition stanza as loadObj does and raises as it would, so
  // that what the repository would refuse at use is known when it is
  // imported. Namespaces and generic objects hold no definition to load.
  static void checkDefinition(const VobStanza& stanza);

  // The module's vocabulary, read for unprefixed names; empty here.
  virtual std::u16string schemaId() const;
  // The stanza's definition text as a model of exactly one resource.
  virtual std::unique_ptr<Rdf> parseRdf(const VobStanza& stanza);
  VobCountRef<VobObjectImpl> loadRdf(const Rdf& rdf, const VobStanza& stanza);
  void init(VobDomainType type, const VobStanza& stanza);
  // Raises the collected reports as VOBRC_RDFLOADER_ERROR.
  void checkError();
  VobDomainType domainType() const { return m_domainType; }

 protected:
  VobRdfFactory() = default;
  // Builds the typed object (the module's part).
  virtual VobCountRef<VobObjectImpl> doLoadRdf(const Rdf& rdf, const VobStanza& stanza) = 0;

 private:
  static VobCountRef<VobObjectImpl> loadDefinition(const VobStanza& stanza,
                                                   std::unique_ptr<Rdf>& rdf, bool ignoreRdfErrors);
  // Runs the load; a faulty definition raises VOBRC_INVALID_OBJECT naming
  // the identifier. The object is then given its identifier.
  static VobCountRef<VobObjectImpl> loadChecked(
      const VobId& id, const std::function<VobCountRef<VobObjectImpl>()>& load);

  VobDomainType m_domainType = VOB_DOMAIN_NULL;
  std::unique_ptr<std::ostringstream> m_errors;
};
