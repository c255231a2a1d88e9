// ZemGrammarValueMdr: which repository object a grammar of a model was
// read from, so that two models can tell whether they hold the same one.
#include "vobmf/xml_entity_def.h"
#include "zemfmt/def_property.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/xml_schema_mdr.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kSource = "zemdom/zemschmd";

// A null reference stands for a definition without an external DTD; callers test for it.
VobCountRef<VobObject> externalEntity(const VobXmlDocDef& def) {
  if (!def.externalDtd().hasValue()) return VobCountRef<VobObject>();
  return def.externalDtd().value().get();
}

// Gives empty text when the cast yields null, so two such objects would compare as equal texts.
std::u16string entityText(const VobObject* object) {
  const auto* entity = vobPtrCast<VobXmlEntityDef>(const_cast<VobObject*>(object));
  return entity ? zemTextOf(entity->value()) : std::u16string();
}

std::u16string schemaText(const VobObject* object) {
  const auto* schema = vobPtrCast<VobXmlSchemaDef>(const_cast<VobObject*>(object));
  return schema ? zemTextOf(schema->document()) : std::u16string();
}

// Casts to a reference and has no null result to test, so the object must be a document
// definition. equal calls this way for INTERNAL_DTD, where the constructor stored one.
const VobXmlDocDef& docDefOf(const VobObject* object) {
  return vobRefCast<VobXmlDocDef>(*const_cast<VobObject*>(object));
}

bool sameDtdDefinitions(const VobObject* a, const VobObject* b) {
  const VobXmlDocDef& left = docDefOf(a);
  const VobXmlDocDef& right = docDefOf(b);
  const VobCountRef<VobObject> leftEntity = externalEntity(left);
  const VobCountRef<VobObject> rightEntity = externalEntity(right);
  // The negations compare presence: one definition with an external DTD and one without differ,
  // whatever their internal subsets say.
  if (!leftEntity.get() != !rightEntity.get()) return false;
  if (ZemMdrUtils::getInternalDtd(left) != ZemMdrUtils::getInternalDtd(right)) return false;
  return !leftEntity.get() || entityText(leftEntity.get()) == entityText(rightEntity.get());
}

}  // namespace

ZemGrammarValueMdr::ZemGrammarValueMdr(const VobXmlSchemaDef& schema, const VobUniString& prefix)
    : ZemGrammarValue(prefix), m_type(XML_SCHEMA), m_obj(const_cast<VobXmlSchemaDef*>(&schema)) {}

ZemGrammarValueMdr::ZemGrammarValueMdr(const VobXmlDocDef& def, const VobUniString& prefix)
    : ZemGrammarValue(prefix) {
  // With an internal subset the grammar depends on the whole definition, so that is what is kept.
  // Otherwise the external entity is kept, and two definitions that share one entity object
  // compare as equal.
  if (ZemMdrUtils::hasInternalDtd(def)) {
    m_type = INTERNAL_DTD;
    m_obj = VobCountRef<VobObject>(const_cast<VobXmlDocDef*>(&def));
    return;
  }
  m_type = EXTERNAL_DTD;
  m_obj = externalEntity(def);
  // A definition with neither an internal nor an external DTD has no source to refer to and is
  // refused here.
  if (!m_obj.get()) zemThrowCheck("m_obj.get()", __LINE__, kSource);
}

ZemGrammarValueMdr::ZemGrammarValueMdr(const ZemGrammarValueMdr& other)
    : ZemGrammarValue(other), m_type(other.m_type), m_obj(other.m_obj) {}

ZemGrammarValueMdr::~ZemGrammarValueMdr() = default;

bool ZemGrammarValueMdr::equal(const ZemGrammarValue& other) const {
  // The type check comes first, since the cast below and the choice of comparison both rely on it.
  if (other.getType() != getType()) return false;
  const auto& that = static_cast<const ZemGrammarValueMdr&>(other);
  if (m_obj.get() == that.m_obj.get()) return true;
  // Equal texts under different ids do not count as the same grammar. Equal ids are not enough
  // either: the texts are compared next, so two objects with one id but changed content differ.
  if (!m_obj.get() || !that.m_obj.get() || m_obj->id() != that.m_obj->id()) return false;
  switch (m_type) {
    case EXTERNAL_DTD:
      return entityText(m_obj.get()) == entityText(that.m_obj.get());
    case XML_SCHEMA:
      return schemaText(m_obj.get()) == schemaText(that.m_obj.get());
    case INTERNAL_DTD:
      return sameDtdDefinitions(m_obj.get(), that.m_obj.get());
  }
  // Reached only if m_type holds none of the three listed values.
  zemThrowCheck("0", __LINE__, kSource);
}
