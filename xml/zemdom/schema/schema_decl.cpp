// Declarations: adoption from the parser's grammar, ids, equality, keys.
#include "zemdom/schema_decl.h"

#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "schema/pool.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

const VobSchTypeDef* ZemSchDecl::getType() const { return m_type; }

const VobSchComplexTypeDef* ZemSchDecl::getScope() const {
  return m_scope ? m_scope->castToComplexTypeDef() : nullptr;
}

const VobSchValueConstraint* ZemSchDecl::getValueConstraint() const { return m_valueConstraint; }

// An "any" declaration equals just another "any" one. Other pairs need the same id and equal
// grammars, because ids are counted per grammar value and one number can occur in two grammars. If
// a single side has a grammar the two differ; if neither has one, the equal ids decide.
bool ZemSchDecl::equal(const ZemSchDecl& other) const {
  if (this == &other) return true;
  if (m_isAny || other.m_isAny) return m_isAny && other.m_isAny;
  if (m_id != other.m_id) return false;
  if (!m_grammar || !other.m_grammar) return m_grammar == other.m_grammar;
  return m_grammar->equal(*other.m_grammar);
}

// Takes the next number from the current grammar's value, so ids follow the order of adoption and
// a second call would change an id already given. Without a schema, a current grammar or a grammar
// value, the id and grammar stay as they were.
void ZemSchDecl::setId(ZemXmlSchema* schema) {
  if (!schema) return;
  const xercesc::Grammar* grammar = schema->getCurrentGrammar();
  if (!grammar) return;
  ZemGrammarValue* value = schema->getZemGrammar(grammar->getTargetNamespace());
  if (!value) return;
  m_id = value->getNextDeclId();
  m_grammar = value;
}

// The joined text goes into the caller's storage; the adopters pass their own m_qNameStorage, so
// the buffer behind the qualified name lives as long as the declaration. With prefix "p" and local
// name "item" the result is "p:item".
void ZemSchDecl::setSchemaName(ZemXmlSchema* schema, const xercesc::QName& name,
                               std::u16string& storage) {
  m_name = name.getLocalPart();
  m_namespaceUri = schema ? schema->getNamespaceUri(name.getURI()) : nullptr;
  // The plain local name is the fallback for both early returns below: no namespace, or a
  // namespace without a prefix.
  m_qName = m_name;
  if (!m_namespaceUri || !*m_namespaceUri) return;
  const XMLCh* prefix = ZemXmlSchema::getNamespacePrefix(schema, m_namespaceUri);
  if (!prefix || !*prefix) return;
  storage = std::u16string(prefix) + u":" + name.getLocalPart();
  m_qName = storage.c_str();
}

// ---- attributes

namespace {

struct SpecialName {
  const XMLCh* name;
  const XMLCh* uri;
};

// The row number is the SpecialAttributes value, so the rows must keep the order of that enum and
// of kSpecialTypeBits.
const SpecialName kSpecials[] = {
    {xercesc::SchemaSymbols::fgATT_NILL, xercesc::SchemaSymbols::fgURI_XSI},
    {xercesc::SchemaSymbols::fgXSI_TYPE, xercesc::SchemaSymbols::fgURI_XSI},
    {xercesc::SchemaSymbols::fgXSI_NONAMESPACESCHEMALOCACTION, xercesc::SchemaSymbols::fgURI_XSI},
    {xercesc::SchemaSymbols::fgXSI_SCHEMALOCACTION, xercesc::SchemaSymbols::fgURI_XSI},
    {xercesc::XMLUni::fgXMLNSString, xercesc::XMLUni::fgXMLNSURIName},
};

// The declarations that belong to no schema.
struct ProcessDecls {
  ProcessDecls() : anyAttribute(false) {
    // A null schema leaves this element without a name and an id.
    anyElement.adoptAny(nullptr);
    anyAttribute.adoptAny();
    // The bound must match the number of rows in kSpecials and kSpecialTypeBits, which the
    // constructor called here indexes with i.
    for (int32_t i = 0; i < 5; ++i)
      specials.push_back(std::make_unique<ZemSchAttributeDecl>(
          static_cast<ZemSchAttributeDecl::SpecialAttributes>(i)));
  }
  ZemSchElementDecl anyElement;
  ZemSchAttributeDecl anyAttribute;
  std::vector<std::unique_ptr<ZemSchAttributeDecl>> specials;
};

// Built-in datatype bits of the special attributes' types: boolean, QName,
// string, string, anyURI.
const int kSpecialTypeBits[] = {12, 32, 2, 2, 31};

VobMutex g_declsCreation;
VobPoolCtrl g_declsCtrl;

}  // namespace

ZemSchAttributeDecl::ZemSchAttributeDecl(bool required) : m_required(required) {}

ZemSchAttributeDecl::~ZemSchAttributeDecl() = default;

// Builds a complete declaration from the two tables without a parser object or a schema, so it
// gets no id. The declaration owns its type through m_specialType, while setType is handed the
// bare pointer.
ZemSchAttributeDecl::ZemSchAttributeDecl(SpecialAttributes special) : m_required(false) {
  const SpecialName& names = kSpecials[special];
  // The shift is done in 64 bits because the QName bit, 32, does not fit in a 32-bit integer.
  m_specialType = std::make_unique<ZemSchSimpleTypeDef>(uint64_t{1} << kSpecialTypeBits[special]);
  if (special == XSI_TYPE) m_specialType->setIsXsiType(true);
  setType(m_specialType.get());
  setName(names.name);
  setNamespaceUri(names.uri);
  const XMLCh* prefix = ZemXmlSchema::getNamespacePrefix(nullptr, names.uri);
  if (prefix && *prefix) {
    m_qNameStorage = std::u16string(prefix) + u":" + names.name;
    setQName(m_qNameStorage.c_str());
  } else {
    setQName(names.name);
  }
}

// The declarations are built by the lambda when the pool has none yet, so nothing is constructed
// during static initialisation except the mutex and the control object.
static ProcessDecls& processDecls() {
  return vobPoolGet<ProcessDecls>(g_declsCtrl, g_declsCreation, zemSchemaPoolList(),
                                  [] { return new ProcessDecls; });
}

ZemSchAttributeDecl* ZemSchAttributeDecl::getAnyAttribute() { return &processDecls().anyAttribute; }

ZemSchAttributeDecl* ZemSchAttributeDecl::getSpecialAttribute(int32_t special) {
  // The index runs from 0 to 4. Any other value makes at() throw; a negative one turns into a huge
  // size_t and fails the same check.
  return processDecls().specials.at(static_cast<size_t>(special)).get();
}

ZemSchElementDecl* ZemSchElementDecl::getAnyElement() { return &processDecls().anyElement; }

// The address of def is the lookup key, so asking again for the same definition leads to the same
// declaration, and the adopted flag keeps it from being filled twice. The schema must not be null.
ZemSchAttributeDecl* ZemSchAttributeDecl::create(ZemXmlSchema* schema,
                                                 const xercesc::XMLAttDef& def) {
  VOB_TRACE_ENTRY(<< "schema(" << static_cast<void*>(schema) << ") def(" << &def << ") ");
  // Prohibited attributes, and those the parser made up only to carry on validating, get no
  // declaration, so callers must expect null.
  if (def.getDefaultType() == xercesc::XMLAttDef::Prohibited ||
      def.getCreateReason() == xercesc::XMLAttDef::JustFaultIn)
    return nullptr;
  ZemSchAttributeDecl* decl =
      schema->addOrFindSchemaDecl(&def, VobSchDecl::ATTRIBUTE_DECL)->toAttributeDecl();
  // The kind of schema decides the downcast, so def must come from a grammar of that same kind.
  if (schema->isXmlSchema())
    decl->adoptSchemaAttDef(schema, static_cast<const xercesc::SchemaAttDef&>(def));
  else
    decl->adoptDTDAttDef(schema, static_cast<const xercesc::DTDAttDef&>(def));
  return decl;
}

void ZemSchAttributeDecl::adoptAny() {
  if (isAdopted()) return;
  setAdopted();
  setAny();
  setType(ZemSchSimpleTypeDef::getAnyType());
}

void ZemSchAttributeDecl::adoptDTDAttDef(ZemXmlSchema* schema, const xercesc::DTDAttDef& def) {
  if (isAdopted()) return;
  setAdopted();
  // A DTD knows no namespaces, so the full name, with any prefix still in it, serves as both name
  // and qualified name.
  setName(def.getFullName());
  setQName(def.getFullName());
  setType(ZemSchSimpleTypeDef::create(schema, def));
  setValueConstraint(ZemSchValueConstraint::create(schema, def));
  m_required = def.getDefaultType() == xercesc::XMLAttDef::Required;
  setId(schema);
}

void ZemSchAttributeDecl::adoptSchemaAttDef(ZemXmlSchema* schema,
                                            const xercesc::SchemaAttDef& def) {
  if (isAdopted()) return;
  setAdopted();
  setSchemaName(schema, *def.getAttName(), m_qNameStorage);
  setType(ZemSchSimpleTypeDef::create(schema, def.getDatatypeValidator()));
  setValueConstraint(ZemSchValueConstraint::create(schema, def));
  // A fixed value can be combined with "required" in a schema, and the parser reports that pair as
  // a value of its own, so both are tested.
  m_required = def.getDefaultType() == xercesc::XMLAttDef::Required ||
               def.getDefaultType() == xercesc::XMLAttDef::Required_And_Fixed;
  setId(schema);
}

// ---- elements

ZemSchElementDecl* ZemSchElementDecl::create(ZemXmlSchema* schema) {
  // Without a schema the caller gets the element shared by the whole process.
  if (!schema) return getAnyElement();
  // The schema's own address is the key, which gives each schema one "any" element of its own,
  // apart from those keyed by parser declarations.
  ZemSchElementDecl* decl =
      schema->addOrFindSchemaDecl(schema, VobSchDecl::ELEMENT_DECL)->toElementDecl();
  decl->adoptAny(schema);
  schema->checkRoot(decl);
  return decl;
}

ZemSchElementDecl* ZemSchElementDecl::create(ZemXmlSchema* schema,
                                             const xercesc::XMLElementDecl& parserDecl) {
  VOB_TRACE_ENTRY(<< "schema(" << static_cast<void*>(schema) << ") decl(" << &parserDecl << ") ");
  // The parser also creates elements that are merely mentioned, for instance in a content model.
  // They are refused before the lookup, so no empty declaration is left in the schema for them.
  if (parserDecl.getCreateReason() != xercesc::XMLElementDecl::Declared) {
    const std::string detail =
        VobInsert::subst("Undeclared element '%s' is used in DTD.",
                         VobUniInsert(parserDecl.getElementName()->getRawName()));
    zemThrow(VOB_RC(VOBRC_INVALID_OBJECT), VOB_RC(ZEMOP_CORE), detail.c_str(), 0, 876,
             "ZemSchElementDecl", "$Revision: 1.1 $", "zemdom/zemsdecl", zemBuildDate(), nullptr,
             VobError::ERROR, 0, nullptr);
  }
  ZemSchElementDecl* decl =
      schema->addOrFindSchemaDecl(&parserDecl, VobSchDecl::ELEMENT_DECL)->toElementDecl();
  if (schema->isXmlSchema())
    decl->adoptSchemaElementDecl(schema,
                                 static_cast<const xercesc::SchemaElementDecl&>(parserDecl));
  else
    decl->adoptDTDElementDecl(schema, static_cast<const xercesc::DTDElementDecl&>(parserDecl));
  schema->checkRoot(decl);
  return decl;
}

// Nothing is adopted here, unlike in the other overloads: a new declaration comes back just as the
// schema made it, and filling it is left to the caller.
ZemSchElementDecl* ZemSchElementDecl::create(ZemXmlSchema* schema,
                                             const xercesc::ContentSpecNode& node) {
  return schema->addOrFindSchemaDecl(&node, VobSchDecl::ELEMENT_DECL)->toElementDecl();
}

void ZemSchElementDecl::adoptAny(ZemXmlSchema* schema) {
  if (isAdopted()) return;
  // The flag is set before the type is created, so a nested request for this element returns at
  // the check above instead of starting over.
  setAdopted();
  setAny();
  setType(ZemSchComplexTypeDef::create(schema));
  if (!schema) return;
  setName(schema->getRootName());
  setQName(schema->getRootQName());
  setId(schema);
}

void ZemSchElementDecl::adoptDTDElementDecl(ZemXmlSchema* schema,
                                            const xercesc::DTDElementDecl& decl) {
  if (isAdopted()) return;
  setAdopted();
  m_parserDecl = &decl;
  const xercesc::QName* name = decl.getElementName();
  setName(name->getRawName());
  setQName(name->getRawName());
  // Unlike DTD attributes, elements also record the URI that the parser's namespace number stands
  // for, though their name keeps its prefix.
  setNamespaceUri(schema->getNamespaceUri(name->getURI()));
  setType(ZemSchTypeDef::create(schema, decl));
  setId(schema);
}

void ZemSchElementDecl::adoptSchemaElementDecl(ZemXmlSchema* schema,
                                               const xercesc::SchemaElementDecl& decl) {
  if (isAdopted()) return;
  setAdopted();
  m_parserDecl = &decl;
  setSchemaName(schema, *decl.getElementName(), m_qNameStorage);
  // Bit 0 is nillable and bit 1 is abstract: flags of 3 set both, flags of 2 set abstract alone.
  m_nillable = (decl.getMiscFlags() & 0x1) != 0;
  m_abstract = (decl.getMiscFlags() & 0x2) != 0;
  setValueConstraint(ZemSchValueConstraint::create(schema, decl));
  m_substitutionGroupExclusion = decl.getFinalSet();
  m_disallowedSubstitution = decl.getBlockSet();
  // The head is created, and if need be adopted, first; then this element enters itself in the
  // head's list. The adopted check at the top keeps it from being entered twice.
  if (const xercesc::SchemaElementDecl* head = decl.getSubstitutionGroupElem()) {
    m_substitutionGroup = create(schema, *head);
    m_substitutionGroup->m_substitutionElements.push_back(this);
  }
  if (decl.isGlobalDecl()) schema->addGlobalElement(this);
  // Content models can be recursive. Whoever reaches this element while its type is being made
  // finds the name, flags and constraint set, but not yet the type and the id.
  setType(ZemSchTypeDef::create(schema, decl));
  setId(schema);
}

// The id and grammar that equal() compares are not copied, nor is m_parserDecl. The copy refers to
// the same substitution head, but it is not added to that head's list.
void ZemSchElementDecl::copy(const ZemSchElementDecl& other) {
  setName(other.getName());
  setNamespaceUri(other.getNamespaceUri());
  setType(other.getZemType());
  setScope(other.getZemScope());
  setValueConstraint(other.getZemValueConstraint());
  setDocumentation(other.getDocumentation());
  setQName(other.getQName());
  m_nillable = other.m_nillable;
  m_substitutionGroupExclusion = other.m_substitutionGroupExclusion;
  m_disallowedSubstitution = other.m_disallowedSubstitution;
  m_abstract = other.m_abstract;
  m_substitutionGroup = other.m_substitutionGroup;
  m_substitutionElements = other.m_substitutionElements;
}

// ---- uses and keys

ZemSchDeclUse::ZemSchDeclUse(VobSchDecl::DeclType kind, bool unknownCardinality)
    : m_decl(kind == VobSchDecl::ELEMENT_DECL
                 ? static_cast<ZemSchDecl*>(ZemSchElementDecl::getAnyElement())
                 : static_cast<ZemSchDecl*>(ZemSchAttributeDecl::getAnyAttribute())),
      m_cardinality(0, kind == VobSchDecl::ELEMENT_DECL ? ZemUtRange::kUnbounded : 1),
      m_unknownCardinality(unknownCardinality) {}

// Elements sort before attributes, whatever their names: element "z" comes before attribute "a".
// Within a kind the name decides, then the URI, so keys that differ in one part stay distinct in a
// sorted container.
bool ZemSchDeclUseKey::operator<(const ZemSchDeclUseKey& other) const {
  if (m_isAttribute != other.m_isAttribute) return !m_isAttribute;
  if (const int byName = m_name.fastCompare(other.m_name)) return byName < 0;
  return m_uri.fastCompare(other.m_uri) < 0;
}

// Each string is rebuilt from its characters and length. The new string is finished before the
// assignment replaces the old one, whose characters it reads.
void ZemSchDeclUseKey::unshare() {
  m_name = VobUniString(m_name.data(), m_name.length());
  m_uri = VobUniString(m_uri.data(), m_uri.length());
}

// A null name is stored as an empty string, so both give the same key.
ZemSchDeclKey::ZemSchDeclKey(const XMLCh* name, uint32_t namespaceId)
    : m_name(name ? name : u""), m_namespaceId(namespaceId) {}

bool ZemSchDeclKey::operator<(const ZemSchDeclKey& other) const {
  if (const int byName = m_name.fastCompare(other.m_name)) return byName < 0;
  // Equal names are ordered by namespace number, so same-named types of two namespaces can stand
  // side by side.
  return m_namespaceId < other.m_namespaceId;
}
