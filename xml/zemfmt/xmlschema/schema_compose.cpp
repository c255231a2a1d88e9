// Composition of a ZemXmlSchemaMdr: the global names, declarations and
// types made from the grammars the model adopted.
#include <xercesc/framework/XMLAttDef.hpp>
#include <xercesc/validators/DTD/DTDGrammar.hpp>
#include <xercesc/validators/datatype/DatatypeValidatorFactory.hpp>
#include <xercesc/validators/schema/ComplexTypeInfo.hpp>
#include <xercesc/validators/schema/SchemaGrammar.hpp>

#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_simple_type.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_schema_mdr.h"
#include "zemutil/error_raise.h"

namespace {

// Fills the model in one of two modes, element names alone or the full set of declarations, and
// records each in a flag of its own. Control passes from composeIfNeeded to composeSchema, which
// hands each grammar of the model's kind to the DTD or the schema branch, and these append to the
// lists and maps the queries read. The names list holds bare pointers into the grammars or
// m_rootQName, so both must outlive it. updateContent sends one more grammar through the same
// branches.
constexpr const char* kSource = "zemdom/zemschmd";

}  // namespace

void ZemXmlSchemaMdr::composeIfNeeded(bool namesOnly) const {
  const std::atomic<bool>& done = namesOnly ? m_namesComposed : m_modelComposed;
  if (done) return;
  // Another thread may have composed while this one waited, so the flag is tested again under the
  // lock; otherwise the lists would be filled twice. checkRootElement arrives here already holding
  // m_mutex, so the mutex must let one thread lock it again.
  ZemMutexLock lock(m_mutex);
  if (!done) self().composeSchema(namesOnly);
}

// The flag for the mode is set last, so a reader that skips the lock finds finished lists. Code
// run from here must not call a query that composes in the same mode, because it would start a
// second composition inside the first.
void ZemXmlSchemaMdr::composeSchema(bool namesOnly) {
  if (m_schemaType == NO_SCHEMA) {
    adoptNoneContent(namesOnly);
  } else {
    if (!namesOnly) ZemSchComplexTypeDef::create(this);
    // Shared by the DTD grammars of one run, so a name declared in two of them is listed once.
    std::set<std::u16string> dtdNames;
    for (xercesc::Grammar* grammar : grammars()) {
      const bool isDtd = grammar->getGrammarType() == xercesc::Grammar::DTDGrammarType;
      if (isDtd && m_schemaType == DTD) adoptDtdContent(*grammar, dtdNames, namesOnly);
      if (!isDtd && m_schemaType == XML_SCHEMA) adoptSchemaContent(*grammar, namesOnly);
    }
  }
  (namesOnly ? m_namesComposed : m_modelComposed) = true;
}

void ZemXmlSchemaMdr::adoptNoneContent(bool namesOnly) {
  if (namesOnly) {
    m_globalElementNames.push_back(m_rootQName.c_str());
    return;
  }
  // The any-element named like the document: it becomes the root.
  ZemSchElementDecl::create(this);
}

void ZemXmlSchemaMdr::adoptDtdContent(xercesc::Grammar& grammar, std::set<std::u16string>& names,
                                      bool namesOnly) {
  setCurrentGrammar(&grammar);
  auto elements = static_cast<xercesc::DTDGrammar&>(grammar).getElemEnumerator();
  while (elements.hasMoreElements()) {
    const xercesc::DTDElementDecl& decl = elements.nextElement();
    // Elements a DTD only mentions are no declarations.
    if (decl.getCreateReason() != xercesc::XMLElementDecl::Declared) continue;
    if (namesOnly) {
      const XMLCh* name = decl.getElementName()->getLocalPart();
      if (names.insert(name).second) m_globalElementNames.push_back(name);
      continue;
    }
    // addGlobalElement drops a repeated name and namespace itself, so the set of names serves
    // names mode alone.
    addGlobalElement(ZemSchElementDecl::create(this, decl));
  }
}

void ZemXmlSchemaMdr::adoptSchemaContent(xercesc::Grammar& grammar, bool namesOnly) {
  setCurrentGrammar(&grammar);
  auto& schemaGrammar = static_cast<xercesc::SchemaGrammar&>(grammar);
  const VobXmlDocDef* def = getXmlDocDef();
  const std::u16string defUri = def ? zemTextOf(def->namespaceUri()) : std::u16string();
  const uint32_t defUriId = getNamespaceId(defUri.c_str());
  auto elements = schemaGrammar.getElemEnumerator();
  while (elements.hasMoreElements()) {
    const xercesc::SchemaElementDecl& decl = elements.nextElement();
    if (!decl.isGlobalDecl()) continue;
    if (namesOnly) {
      // Names mode keeps to the definition's namespace: with urn:po, a global element of a urn:x
      // grammar is left out here, though full mode still creates its declaration.
      if (decl.getCreateReason() == xercesc::XMLElementDecl::Declared && decl.getURI() == defUriId)
        m_globalElementNames.push_back(decl.getBaseName());
      continue;
    }
    // Registers itself through addGlobalElement and checkRoot.
    ZemSchElementDecl::create(this, decl);
  }
  if (namesOnly) return;

  if (xercesc::RefHashTableOf<xercesc::XMLAttDef>* registry =
          schemaGrammar.getAttributeDeclRegistry()) {
    // False leaves the table with the grammar; an adopting enumerator would delete it.
    xercesc::RefHashTableOfEnumerator<xercesc::XMLAttDef> attributes(registry, false);
    while (attributes.hasMoreElements()) {
      ZemSchAttributeDecl* decl = ZemSchAttributeDecl::create(this, attributes.nextElement());
      if (!decl) continue;
      m_globalAttributes.push_back(decl);
      m_globalAttributesByKey[ZemSchDeclKey(decl->getName(),
                                            getNamespaceId(decl->getNamespaceUri()))] = decl;
    }
  }
  if (xercesc::RefHashTableOf<xercesc::ComplexTypeInfo>* types =
          schemaGrammar.getComplexTypeRegistry()) {
    xercesc::RefHashTableOfEnumerator<xercesc::ComplexTypeInfo> it(types, false);
    while (it.hasMoreElements()) {
      const xercesc::ComplexTypeInfo& info = it.nextElement();
      // An anonymous type has no name that findSchTypeDef could be asked for.
      if (!info.getAnonymous()) ZemSchComplexTypeDef::create(this, static_cast<const void*>(&info));
    }
  }
  xercesc::DatatypeValidatorFactory& datatypes = *schemaGrammar.getDatatypeRegistry();
  if (xercesc::RefHashTableOf<xercesc::DatatypeValidator>* own =
          datatypes.getUserDefinedRegistry()) {
    xercesc::RefHashTableOfEnumerator<xercesc::DatatypeValidator> it(own, false);
    while (it.hasMoreElements()) {
      const xercesc::DatatypeValidator& validator = it.nextElement();
      if (!validator.getAnonymous())
        ZemSchSimpleTypeDef::create(this, static_cast<const void*>(&validator));
    }
  }
  // This registry is static, so a model with two schema grammars passes each built-in type to
  // create twice.
  if (xercesc::RefHashTableOf<xercesc::DatatypeValidator>* builtIn =
          xercesc::DatatypeValidatorFactory::getBuiltInRegistry()) {
    xercesc::RefHashTableOfEnumerator<xercesc::DatatypeValidator> it(builtIn, false);
    while (it.hasMoreElements())
      ZemSchSimpleTypeDef::create(this, static_cast<const void*>(&it.nextElement()));
  }
}

// The model's type picks the branch and the grammar is then cast unchecked, so the caller must
// pass a grammar of the matching kind.
void ZemXmlSchemaMdr::updateContent(xercesc::Grammar* grammar, bool namesOnly) {
  if (!grammar) zemThrowCheck("g", __LINE__, kSource);
  if (m_schemaType == XML_SCHEMA) {
    adoptSchemaContent(*grammar, namesOnly);
    return;
  }
  std::set<std::u16string> names;
  adoptDtdContent(*grammar, names, namesOnly);
}
