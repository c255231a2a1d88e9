// The read side of ZemXmlSchemaMdr: global lists, the root element and its
// checks, look-ups by name, namespace prefixes and definition validation.
#include <xercesc/validators/DTD/DTDGrammar.hpp>
#include <xercesc/validators/schema/ComplexTypeInfo.hpp>
#include <xercesc/validators/schema/SchemaAttDef.hpp>
#include <xercesc/validators/schema/SchemaGrammar.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <algorithm>

#include "vobdom/xml_checks.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlinput/doc_schemas.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_schema_mdr.h"
#include "zemutil/error_raise.h"

// Answers questions about the model, composing it first where a query needs the whole of it. The
// list queries compose, sort once and return references to the members, while the find methods
// read whatever is registered so far. The root comes from checkRoot as declarations are created or
// from checkRootElement, which searches the sorted list and raises an error when nothing fits.
// Several methods take m_mutex and then call others that take it too, so it must stay lockable
// again by its owner. finalizeCompose runs the costly steps ahead of use.
RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr const char* kSource = "zemdom/zemschmd";
constexpr const char* kCheckRoot = "ZemXmlSchemaMdr::checkRootElement";
constexpr const char* kValidate = "ZemXmlSchemaMdr::validate";

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.c_str(), VOB_NUL_TERMINATED, false);
}

// A null name counts as empty, because a string view cannot be built from a null pointer.
bool sameLocalPart(const XMLCh* a, const XMLCh* b) {
  return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

// The position tells the failing check apart in the error: validate passes 0 for the document name
// and 4 for the prefix.
[[noreturn]] void raiseBadName(const VobXmlDocDef& def, const char* what, const char* reason,
                               uint32_t position) {
  zemMdrRaiseInvalid(def, std::string("The ") + what + " syntax is not valid: '" + reason + "'.",
                     kValidate, position, kSource);
}

}  // namespace

// ---- global lists

template <typename Decl>
void ZemXmlSchemaMdr::sortOnce(std::vector<const Decl*>& decls, std::atomic<bool>& sorted) const {
  // The first test spares later callers the lock, and the second catches a thread that sorted
  // while this one waited. Declarations arrive in the order of the grammars' tables, so sorting by
  // qualified name gives callers a predictable order. The flag is raised only after the sort, so
  // nobody reads a list that is still moving.
  if (sorted) return;
  ZemMutexLock lock(m_mutex);
  if (sorted) return;
  std::sort(decls.begin(), decls.end(), [](const Decl* a, const Decl* b) {
    return VobUniString(a->getQName()).compare(VobUniString(b->getQName())) < 0;
  });
  sorted = true;
}

const std::vector<const VobSchElementDecl*>& ZemXmlSchemaMdr::getGlobalElements() const {
  // Composition has to come first: sorting the empty list would set the flag, and the elements
  // added afterwards would stay unsorted.
  composeIfNeeded(false);
  sortOnce(self().m_globalElements, self().m_globalElementsSorted);
  return m_globalElements;
}

const std::vector<const VobSchAttributeDecl*>& ZemXmlSchemaMdr::getGlobalAttributes() const {
  composeIfNeeded(false);
  sortOnce(self().m_globalAttributes, self().m_globalAttributesSorted);
  return m_globalAttributes;
}

const std::vector<const XMLCh*>& ZemXmlSchemaMdr::getGlobalElementNames() const {
  // Names mode creates no declarations, so this costs less than getGlobalElements. The names stay
  // in the order in which they were collected.
  composeIfNeeded(true);
  return m_globalElementNames;
}

void ZemXmlSchemaMdr::addGlobalElement(ZemSchElementDecl* decl) {
  const ZemSchDeclKey key(decl->getName(), getNamespaceId(decl->getNamespaceUri()));
  // The first declaration under a name and namespace wins; a later one enters neither the map nor
  // the list.
  if (m_globalElementsByKey.emplace(key, decl).second) m_globalElements.push_back(decl);
}

// ---- the root element

const VobSchElementDecl* ZemXmlSchemaMdr::getRootElementDecl() const {
  if (ZemSchElementDecl* root = m_rootDecl) return root;
  ZemMutexLock lock(m_mutex);
  // The definition is checked before anything is composed, so a malformed document name is
  // reported as such and not as a missing root. checkRootElement then either leaves a root or
  // raises, so null is not returned.
  if (const VobXmlDocDef* def = getXmlDocDef()) validate(*def);
  checkRootElement(m_schemaType);
  return m_rootDecl;
}

void ZemXmlSchemaMdr::checkRoot(ZemSchElementDecl* decl) {
  if (m_rootDecl || !decl) return;
  // The whole qualified name is compared, prefix included, and the first match stays.
  if (std::u16string_view(decl->getQName()) == m_rootQName) m_rootDecl = decl;
}

void ZemXmlSchemaMdr::raiseRootError(bool dtdText, uint32_t position) const {
  const std::string text =
      dtdText ? "Root element '" + mbcs(m_rootQName) + "' was not defined in DTD\n"
              : "Root element '" + mbcs(m_rootName) + "' was not defined in XMLSchema\n";
  const VobXmlDocDef* def = getXmlDocDef();
  // The error is reported against the definition, so a model without one can only raise the
  // internal check.
  if (!def) zemThrowCheck("m_docDef.get()", __LINE__, kSource);
  zemMdrRaiseInvalid(*def, text, kCheckRoot, position, kSource);
}

// When the requested type is the model's own, a global element with the document's qualified name
// must exist and becomes the root; for NO_SCHEMA the root made during composition is enough.
// Asking for DTD on an XML_SCHEMA model has to pass two tests: the name must be among the schema's
// globals, and the first DTD grammar must declare it too. The first failure is raised with
// position 0, the second with position 1.
void ZemXmlSchemaMdr::checkRootElement(SchemaType requested) const {
  VOB_TRACE_ENTRY(<< "type(" << requested << ") ");
  ZemMutexLock lock(m_mutex);
  composeIfNeeded(false);
  if (requested == XML_SCHEMA && m_schemaType == DTD) zemThrowCheck("0", __LINE__, kSource);
  const bool dtdText = m_schemaType == DTD;
  if (requested != NO_SCHEMA) {
    const VobXmlDocDef* def = getXmlDocDef();
    // The definition's qualified name takes precedence; m_rootQName stands in when the model has
    // no definition.
    const std::u16string qName = def ? def->getQDocName() : m_rootQName;
    const auto& globals = getGlobalElements();
    const auto found = std::find_if(globals.begin(), globals.end(), [&](const auto* decl) {
      return std::u16string_view(decl->getQName()) == qName;
    });
    if (found == globals.end()) raiseRootError(dtdText, 0);
    self().m_rootDecl =
        const_cast<ZemSchElementDecl*>(dynamic_cast<const ZemSchElementDecl*>(*found));
  }
  if (requested == m_schemaType) {
    if (!m_rootDecl) raiseRootError(dtdText, 0);
    return;
  }
  // A DTD root asked of a model whose documents an XML Schema describes:
  // the first DTD grammar must declare it.
  for (xercesc::Grammar* grammar : grammars()) {
    if (grammar->getGrammarType() != xercesc::Grammar::DTDGrammarType) continue;
    auto elements = static_cast<xercesc::DTDGrammar*>(grammar)->getElemEnumerator();
    while (elements.hasMoreElements()) {
      const xercesc::DTDElementDecl& decl = elements.nextElement();
      if (decl.getCreateReason() == xercesc::XMLElementDecl::Declared &&
          sameLocalPart(decl.getElementName()->getLocalPart(), m_rootQName.c_str()))
        return;
    }
    break;
  }
  raiseRootError(true, 1);
}

// ---- look-ups

ZemSchElementDecl* ZemXmlSchemaMdr::findElem(const ZemSchDeclKey& key) const {
  // Nothing is composed here, so a declaration is found only once it has been registered; until
  // then the answer is null.
  const auto found = m_globalElementsByKey.find(key);
  if (found == m_globalElementsByKey.end()) return nullptr;
  return found->second->toElementDecl();
}

ZemSchAttributeDecl* ZemXmlSchemaMdr::findAttr(const ZemSchDeclKey& key) const {
  const auto found = m_globalAttributesByKey.find(key);
  if (found == m_globalAttributesByKey.end()) return nullptr;
  return found->second->toAttributeDecl();
}

ZemSchTypeDef* ZemXmlSchemaMdr::findSchTypeDef(const XMLCh* name, const XMLCh* uri) const {
  const auto found = m_namedTypes.find(ZemSchDeclKey(name, getNamespaceId(uri)));
  return found == m_namedTypes.end() ? nullptr : found->second;
}

// Elements of the given complex type are searched first, so a local element hides a global one of
// the same name. After that the first matching grammar wins; a DTD or XML_SCHEMA model skips
// grammars of the other kind, and a NO_SCHEMA model searches both. The grammar argument is written
// only on a hit, so on null it keeps the caller's value.
const xercesc::XMLElementDecl* ZemXmlSchemaMdr::findElementDecl(
    xercesc::Grammar*& grammar, const xercesc::QName* name,
    const xercesc::ComplexTypeInfo* info) const {
  if (!name) return nullptr;
  if (info && info->elementCount() > 0) {
    for (XMLSize_t i = 0; i < info->elementCount(); ++i) {
      const xercesc::SchemaElementDecl* local = info->elementAt(i);
      if (*local->getElementName() == *name) {
        grammar = m_currentGrammar;
        return local;
      }
    }
  }
  for (xercesc::Grammar* candidate : grammars()) {
    if (candidate->getGrammarType() == xercesc::Grammar::DTDGrammarType) {
      if (m_schemaType == XML_SCHEMA) continue;
      auto elements = static_cast<xercesc::DTDGrammar*>(candidate)->getElemEnumerator();
      while (elements.hasMoreElements()) {
        const xercesc::DTDElementDecl& decl = elements.nextElement();
        // The create reason is not tested, so an element the DTD merely mentions is found as well,
        // unlike in adoptDtdContent.
        if (*decl.getElementName() == *name) {
          grammar = candidate;
          return &decl;
        }
      }
      continue;
    }
    if (m_schemaType == DTD) continue;
    auto elements = static_cast<xercesc::SchemaGrammar*>(candidate)->getElemEnumerator();
    while (elements.hasMoreElements()) {
      const xercesc::SchemaElementDecl& decl = elements.nextElement();
      if (decl.isGlobalDecl() && decl.getURI() == name->getURI() &&
          sameLocalPart(decl.getBaseName(), name->getLocalPart())) {
        grammar = candidate;
        return &decl;
      }
    }
  }
  return nullptr;
}

bool ZemXmlSchemaMdr::isGlobal(const xercesc::XMLAttDef& attDef) const {
  if (m_schemaType == DTD) return true;
  const auto* schemaDef = dynamic_cast<const xercesc::SchemaAttDef*>(&attDef);
  if (!schemaDef) return false;
  for (xercesc::Grammar* grammar : grammars()) {
    if (grammar->getGrammarType() != xercesc::Grammar::SchemaGrammarType) continue;
    auto* registry = static_cast<xercesc::SchemaGrammar*>(grammar)->getAttributeDeclRegistry();
    if (!registry) continue;
    xercesc::RefHashTableOfEnumerator<xercesc::XMLAttDef> it(registry, false);
    while (it.hasMoreElements()) {
      const auto* global = dynamic_cast<const xercesc::SchemaAttDef*>(&it.nextElement());
      // Names are compared rather than addresses, so a definition held outside the registry still
      // counts when a global attribute has its name.
      if (global && *global->getAttName() == *schemaDef->getAttName()) return true;
    }
  }
  return false;
}

// ---- namespace prefixes

const XMLCh* ZemXmlSchemaMdr::getNamespacePrefix(const XMLCh* uri) const {
  std::u16string_view wanted = uri ? uri : u"";
  if (wanted.empty()) {
    // For no namespace, the first entry without a prefix decides. If it belongs to a real
    // namespace, say urn:po with an empty prefix, a bare name would fall into urn:po, so the
    // result is uri() instead. If that entry is the empty namespace, the result is empty.
    for (const auto& [namespaceUri, value] : *m_grammarInfo) {
      if (!value->getPrefix().empty()) continue;
      return namespaceUri.empty() ? u"" : u"uri()";
    }
  }
  const auto found = m_grammarInfo->find(VobUniString(std::u16string(wanted)));
  // An unknown namespace also gives an empty text, so callers cannot tell it from one that has no
  // prefix.
  if (found == m_grammarInfo->end()) return u"";
  return found->second->getPrefix().c_str();
}

void ZemXmlSchemaMdr::finalizeCompose() {
  ZemMutexLock lock(m_mutex);
  // The root comes first because it validates the definition, so a bad one fails before the
  // prefixes are gathered.
  getRootElementDecl();
  getGlobalElements();
  getGlobalAttributes();
  const VobXmlDocDef* def = getXmlDocDef();
  if (!def || !zemFlagOn(def->handleNamespaces())) return;
  auto add = [this](const std::u16string& prefix, const std::u16string& uri) {
    m_schemaPrefixMap.emplace(VobUniString(prefix).clone(), VobUniString(uri).clone());
  };
  add(zemTextOf(def->namespacePrefix()), zemTextOf(def->namespaceUri()));
  for (const VobXmlSchemaRef& ref : def->additionalXmlSchemaList()) {
    // The counted reference keeps the object alive while its prefix and namespace are read;
    // references to other kinds of object are skipped.
    VobCountRef<VobObject> object = ref.get();
    if (const auto* schema = vobPtrCast<VobXmlSchemaDef>(object.get()))
      add(schema->namespacePrefix(), schema->targetNamespace());
  }
  add(u"xs", xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA);
  add(u"xsi", xercesc::SchemaSymbols::fgURI_XSI);
  add(u"", u"");
}

// ---- definition validation

void ZemXmlSchemaMdr::validate(const VobXmlDocDef& def) {
  VOB_TRACE_ENTRY(<< "");
  char reason[256] = {0};
  const std::u16string docName = def.getDocName();
  const bool namespaces = zemFlagOn(def.handleNamespaces());
  // With namespaces on, the document name may hold no colon: p:order is a valid Name but not a
  // valid NCName.
  const bool nameOk = namespaces ? vobCheckXmlNcName(docName.c_str(), reason)
                                 : vobCheckXmlName(docName.c_str(), reason);
  if (!nameOk) raiseBadName(def, "document name", reason, 0);

  std::u16string uri;
  std::u16string prefix;
  try {
    uri = zemTextOf(def.namespaceUri());
    prefix = zemTextOf(def.namespacePrefix());
  } catch (const VobErrorFull& error) {
    zemMdrRaiseBadGrammar(def, error, kValidate, {1, 2, 2}, kSource);
  }
  // A namespace without a prefix is allowed, but a prefix such as p with no namespace has nothing
  // to stand for.
  if (uri.empty() && !prefix.empty())
    zemMdrRaiseInvalid(def, "namespacePrefix cannot be set if namespaceURI is empty.\n", kValidate,
                       3, kSource);
  if (!prefix.empty() && !vobCheckXmlNcName(prefix.c_str(), reason))
    raiseBadName(def, "namespacePrefix", reason, 4);
}
