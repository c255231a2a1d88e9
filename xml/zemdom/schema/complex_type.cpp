// Complex types: adoption, content items and the content automaton.
#include "zemdom/schema_complex_type.h"

#include <xercesc/framework/XMLAttDefList.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "schema/pool.h"
#include "zemdom/dfa_model.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"

using xercesc::SchemaSymbols;

namespace {

// The key of each schema's anyType.
const char kAnyTypeKey = 0;

// The anyType given to callers that have no schema. The constructor adopts it, so it is filled in
// before vobPoolGet can hand it out.
struct ProcessAnyType {
  ProcessAnyType() : anyType(nullptr) { anyType.adoptAny(nullptr); }
  ZemSchComplexTypeDef anyType;
};

VobMutex g_anyTypeCreation;
VobPoolCtrl g_anyTypeCtrl;

// Parser model types that are not listed count as MIXED. An element-only type with nothing in it
// becomes EMPTY, which lets findDeclUseImpl refuse child elements without walking the content.
VobSchComplexTypeDef::ContentType contentTypeOf(int modelType) {
  switch (modelType) {
    case xercesc::SchemaElementDecl::Empty:
    case xercesc::SchemaElementDecl::ElementOnlyEmpty:
      return VobSchComplexTypeDef::EMPTY;
    case xercesc::SchemaElementDecl::Children:
      return VobSchComplexTypeDef::ELEMENT_ONLY;
    case xercesc::SchemaElementDecl::Simple:
      return VobSchComplexTypeDef::SIMPLE;
    default:
      return VobSchComplexTypeDef::MIXED;
  }
}

// Tells (#PCDATA) from mixed content with child elements. With no content node, or a single leaf,
// only text is possible and the type becomes SIMPLE; (#PCDATA | a)* has a repetition node on top
// and stays MIXED.
bool isPlainText(const xercesc::DTDElementDecl& decl) {
  const xercesc::ContentSpecNode* contentNode = decl.getContentSpec();
  return decl.getModelType() == xercesc::DTDElementDecl::Mixed_Simple &&
         (!contentNode || contentNode->getType() == xercesc::ContentSpecNode::Leaf);
}

}  // namespace

ZemSchComplexTypeDef::ZemSchComplexTypeDef(ZemXmlSchema* schema) : ZemSchTypeDef(schema) {}

ZemSchComplexTypeDef::~ZemSchComplexTypeDef() = default;

ZemSchComplexTypeDef* ZemSchComplexTypeDef::create(ZemXmlSchema* schema) {
  if (!schema)
    return &vobPoolGet<ProcessAnyType>(g_anyTypeCtrl, g_anyTypeCreation, zemSchemaPoolList(), [] {
              return new ProcessAnyType;
            }).anyType;
  // The address of kAnyTypeKey is the key, not its value. A second call for the same schema finds
  // the same object, and adoptAny then returns at once.
  ZemSchComplexTypeDef* type =
      schema->addOrFindSchemaType(&kAnyTypeKey, VobSchTypeDef::COMPLEX_TYPE)->toComplexTypeDef();
  type->adoptAny(schema);
  return type;
}

// The schema decides what key must point to: a ComplexTypeInfo for an XML Schema, a DTDElementDecl
// for a DTD. The casts below are unchecked, so a key of the other kind is undefined behaviour. The
// schema's own address asks for its anyType, and a null key gives null.
ZemSchComplexTypeDef* ZemSchComplexTypeDef::create(ZemXmlSchema* schema, const void* key) {
  if (!key) return nullptr;
  if (key == schema) return create(schema);
  ZemSchComplexTypeDef* type =
      schema->addOrFindSchemaType(key, VobSchTypeDef::COMPLEX_TYPE)->toComplexTypeDef();
  if (schema->isXmlSchema())
    type->adoptComplexTypeInfo(schema, *static_cast<const xercesc::ComplexTypeInfo*>(key));
  else
    type->adoptDTDElementDecl(schema, *static_cast<const xercesc::DTDElementDecl*>(key));
  return type;
}

ZemSchSimpleTypeDef* ZemSchComplexTypeDef::getSimpleTypeDef() {
  return const_cast<ZemSchSimpleTypeDef*>(
      dynamic_cast<const ZemSchSimpleTypeDef*>(m_contentSimpleType));
}

void ZemSchComplexTypeDef::adoptAny(ZemXmlSchema* schema) {
  if (isAdopted()) return;
  setAdopted();
  setName(SchemaSymbols::fgATTVAL_ANYTYPE);
  setNamespaceUri(SchemaSymbols::fgURI_SCHEMAFORSCHEMA);
  // anyType is its own base, so a walk up the base types must stop where a type equals its base,
  // not wait for null.
  setBaseType(this);
  m_content = ZemSchParticle::create(schema);
  // Passing the type selects the attribute form of the wildcard; a null type would give the
  // element form.
  m_attributeWildcard = ZemSchWildcard::create(schema, static_cast<ZemSchTypeDef*>(this));
  m_contentType = MIXED;
}

void ZemSchComplexTypeDef::adoptComplexTypeInfo(ZemXmlSchema* schema,
                                                const xercesc::ComplexTypeInfo& info) {
  if (isAdopted()) return;
  // Set before anything is built, so that an adoption of the same type reached during the build
  // returns at once, neither recursing without end nor filling m_attributes twice.
  setAdopted();
  const XMLCh* uri = info.getTypeUri();
  const XMLCh* local = info.getTypeLocalName();
  // Namespace and local name are joined by a comma, as in "urn:a,T". A null part counts as empty,
  // so a type with neither yields just ",".
  const std::u16string fullName = std::u16string(uri ? uri : u"") + u"," + (local ? local : u"");
  setFullName(schema, fullName.c_str(), info.getAnonymous());
  setBaseType(ZemSchTypeDef::create(schema, info));
  m_derivationMethod = info.getDerivedBy();
  m_final = info.getFinalSet();
  m_abstract = info.getAbstract();
  m_prohibited = info.getBlockSet();
  m_contentType = contentTypeOf(info.getContentType());
  if (m_contentType == SIMPLE || m_contentType == MIXED)
    m_contentSimpleType = ZemSchSimpleTypeDef::create(schema, info.getDatatypeValidator());
  // Kept as well as the particle tree, because getDFAModel builds the automaton straight from the
  // parser's nodes. They must outlive this object's use of them.
  m_contentSpec = info.getContentSpec();
  m_content = ZemSchParticle::create(schema, m_contentSpec, this, &info);
  xercesc::XMLAttDefList& attributes = info.getAttDefList();
  for (XMLSize_t i = 0; i < attributes.getAttDefCount(); ++i) {
    xercesc::XMLAttDef& def = attributes.getAttDef(i);
    ZemSchAttributeDecl* attribute = ZemSchAttributeDecl::create(schema, def);
    if (!attribute) continue;
    // Only attributes local to the type get it as scope; a global declaration can be used by
    // several types and belongs to none of them.
    if (!schema->isGlobal(def)) attribute->setScope(this);
    m_attributes.push_back(attribute);
  }
  m_attributeWildcard = ZemSchWildcard::create(schema, info.getAttWildCard());
}

void ZemSchComplexTypeDef::adoptDTDElementDecl(ZemXmlSchema* schema,
                                               const xercesc::DTDElementDecl& decl) {
  if (isAdopted()) return;
  setAdopted();
  // Attributes come first because the EMPTY, SIMPLE and Any cases below return early, and such
  // elements can have attributes too.
  if (decl.hasAttDefs()) {
    xercesc::XMLAttDefList& attributes = const_cast<xercesc::DTDElementDecl&>(decl).getAttDefList();
    for (XMLSize_t i = 0; i < attributes.getAttDefCount(); ++i)
      if (ZemSchAttributeDecl* attribute =
              ZemSchAttributeDecl::create(schema, attributes.getAttDef(i)))
        m_attributes.push_back(attribute);
  }
  switch (decl.getModelType()) {
    case xercesc::DTDElementDecl::Empty:
      m_contentType = EMPTY;
      return;
    case xercesc::DTDElementDecl::Mixed_Simple:
      m_contentType = isPlainText(decl) ? SIMPLE : MIXED;
      break;
    case xercesc::DTDElementDecl::Children:
      m_contentType = ELEMENT_ONLY;
      break;
    default:
      m_contentType = MIXED;
      break;
  }
  if (m_contentType == SIMPLE) {
    m_contentSimpleType = ZemSchSimpleTypeDef::create(schema);
    return;
  }
  // Any content gets the schema's any particle. No content spec is stored on this path.
  if (decl.getModelType() == xercesc::DTDElementDecl::Any) {
    m_content = ZemSchParticle::create(schema);
    return;
  }
  m_contentSpec = decl.getContentSpec();
  m_content = ZemSchParticle::create(schema, m_contentSpec, this, nullptr);
}

const std::vector<ZemSchComplexTypeDef::ContentItem>& ZemSchComplexTypeDef::getContentItems() {
  if (m_contentItemsBuilt) return m_contentItems;
  ZemSchUpdateLock lock;
  lock.lock(*this);
  // Tested again under the lock: another thread may have built the list while this one waited, and
  // a second pass would be wasted.
  if (!m_contentItemsBuilt) {
    processParticle(m_content);
    m_contentItemsBuilt = true;
  }
  return m_contentItems;
}

// Flattens the particle tree in document order, ignoring how often a particle may occur. Null
// members are normal: ZemSchParticle::create returns null for #PCDATA and for maxOccurs 0.
void ZemSchComplexTypeDef::processParticle(const VobSchParticle* particle) {
  if (!particle) return;
  if (const VobSchElementDecl* element = particle->getElement()) {
    addElement(element, false);
  } else if (const VobSchModelGroup* group = particle->getModelGroup()) {
    for (const VobSchParticle* member : group->getParticles()) processParticle(member);
  } else if (const VobSchWildcard* wildcard = particle->getWildcard()) {
    for (const VobSchDecl* decl : wildcard->getDeclarationsMatchingWildcard())
      if (const VobSchElementDecl* element = decl->castToElementDecl()) addElement(element, true);
  }
}

// Lists an element once, however often the content names it. A direct mention outranks a wildcard:
// if an element entered as item 2 through a wildcard and is later named directly, item 2 keeps its
// place and only its flag turns false.
void ZemSchComplexTypeDef::addElement(const VobSchElementDecl* element, bool fromWildcard) {
  const auto found = m_contentItemIndex.find(element);
  if (found == m_contentItemIndex.end()) {
    m_contentItemIndex.emplace(
        element, std::make_pair(fromWildcard, static_cast<uint32_t>(m_contentItems.size())));
    m_contentItems.emplace_back(element, fromWildcard);
    return;
  }
  if (!fromWildcard) {
    // The flag is held in both the index and the item list, so both change together. The index
    // stores a position, which stays valid when the vector grows.
    found->second.first = false;
    m_contentItems[found->second.second].second = false;
  }
}

// Builds the automaton on first demand. Null with rc untouched means there is no content spec.
// With needLock false, locking is left to the caller.
const ZemDFAModel* ZemSchComplexTypeDef::getDFAModel(VobRc& rc, bool needLock) {
  if (m_dfaBuilt) return m_dfa.get();
  if (!m_contentSpec) return nullptr;
  ZemMutexLock lock;
  if (needLock && getSchema()) lock.lock(getSchema()->getMutex());
  if (m_dfaBuilt) return m_dfa.get();
  const bool isDtd = getSchema() && getSchema()->getSchemaType() == VobXmlSchema::DTD;
  auto dfa = std::make_unique<ZemDFAModel>(rc, m_contentSpec, getSchema(), isDtd);
  // A failed build is dropped and m_dfaBuilt stays false, so the next call tries again.
  if (rc.getRc() != 0) return nullptr;
  m_dfa = std::move(dfa);
  m_dfaBuilt = true;
  return m_dfa.get();
}
