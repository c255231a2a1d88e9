// ZemXmlParserMdr: the XML core's parser completed by a definition: its
// validation kind and namespace handling, its XML Schemas as external
// schema locations, DTDs, entities and schema documents served from the
// repository (never a file or URL), and the buffer input source with the
// definition's document type declaration.
//
// Grammars: a parser built over a model's grammar pool parses with the
// model's cached grammars (reuse); a parser that collects builds a pool of
// its own, which a model adopts after the parse.
#pragma once
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "zemdom/xml_parser.h"
#include "zemdom/xml_schema.h"

class ZemXmlSchemaMdr;

// Holds the parser's own grammar pool; a base of the parser so that the
// pool outlives the Xerces-C parser built over it.
struct ZemGrammarPoolHolder {
  explicit ZemGrammarPoolHolder(bool ownPool);
  std::unique_ptr<xercesc::XMLGrammarPool> ownPool;
};

class ZemXmlParserMdr : private ZemGrammarPoolHolder, public ZemXmlParser {
 public:
  // `cached`: the model whose grammars the parse reuses (its parse mutex
  // held by the caller), or null; `collect`: without `cached`, load the
  // grammars into a pool of the parser's own for a model to adopt.
  ZemXmlParserMdr(const VobXmlDocDef& def, uint32_t options, const char* encoding,
                  ZemAttrMap* attrMap, ZemElementList* elements, ZemXmlSchemaMdr* cached,
                  bool collect);
  ~ZemXmlParserMdr() override;

  // ---- hand-over with the schema model
  // Lends the model's grammar information (not owned) to a reusing parse.
  void useGrammar(const ZemGrammarInfo& info);
  bool isGrammarReused() const { return m_grammarReused; }
  bool isGrammarChanged() const { return m_grammarChanged; }
  // The caller owns what it gets; null when the parser holds none.
  std::unique_ptr<xercesc::XMLGrammarPool> releaseGrammarPool() { return std::move(ownPool); }
  std::unique_ptr<ZemGrammarInfo> releaseGrammarInfo();
  // Grammars a reusing parse loaded beyond the cached ones; the caller owns them.
  std::vector<std::unique_ptr<xercesc::Grammar>> releaseLoadedGrammars();
  const std::vector<std::u16string>& getLoadedNamespaces() const { return m_loadedNamespaces; }

  // ---- Xerces-C handlers
  using ZemXmlParser::resolveEntity;
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;
  void startIntSubset() override;
  void endIntSubset() override;
  void endExtSubset() override;
  void endInputSource(const xercesc::InputSource& source) override;
  bool expandSystemId(const XMLCh* systemId, xercesc::XMLBuffer& toFill) override;
  void startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                    const XMLCh* elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                    XMLSize_t attrCount, bool isEmpty, bool isRoot) override;

 private:
  struct EntityRecord {
    VobCountRef<VobObject> definition;
    bool isSchema = false;
    std::u16string systemId;
  };

  void parseImpl(const void* data, uint32_t length, ZemXmlSchema** schema) override;
  void setSchemaLocations();
  xercesc::InputSource* loadXmlSchema(const XMLCh* systemId);
  xercesc::InputSource* resolveDtdEntity(const XMLCh* systemId);
  const VobXmlSchemaDef* findSchema(const XMLCh* systemId, VobCountRef<VobObject>& hold);
  void noteLoadedSchema(const VobXmlSchemaDef& schema);
  [[noreturn]] void raiseAtLocation(const std::string& message) const;

  const VobXmlDocDef& m_def;
  VobCountRef<VobObject> m_xmlDocDef;
  std::vector<const VobXmlSchemaDef*> m_schemas;
  std::vector<EntityRecord> m_entityStack;
  bool m_inDocument = false;
  std::map<std::u16string, std::string> m_prefixMap;
  bool m_grammarReused = false;
  bool m_grammarChanged = false;
  std::vector<std::u16string> m_loadedNamespaces;
  std::unique_ptr<ZemGrammarInfo> m_ownGrammarInfo;
  const ZemGrammarInfo* m_parseGrammarInfo = nullptr;
  xercesc::SecurityManager m_security;
};

// The option word completed from the definition: its validation kind
// (unless 0x20 or 0x40) and its namespace handling.
uint32_t zemMdrEffectiveOptions(const VobXmlDocDef& def, uint32_t options);
// The definition validates what it reads.
bool zemMdrValidatesInput(const VobXmlDocDef& def);
// ZEM_REUSE_GRAMMAR is exactly "off"; read once per process.
bool zemIsGrammarReuseOff();
