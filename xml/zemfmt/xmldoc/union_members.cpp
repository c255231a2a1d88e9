// Union members in the definition bridge: the definition of one member
// type of a union-typed element or attribute, found by the member type's
// name under the field, or given for a member field the XML core made.
#include "zemdata/xml_doc.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_type_info.h"
#include "zemdata/xml_union.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/mdr_definition.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemdata/zemdcdfm";

std::u16string textOr(const XMLCh* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

// The member definition keeps the owner's format, data definition and group item, and differs in
// its complex type, which is taken from the member type.
ZemDcMdrDefinition::ZemDcMdrDefinition(const ZemDcMdrDefinition& owner,
                                       const ZemSchSimpleTypeDef& member)
    : ZemDcDefinition(owner),
      format_(owner.format_),
      dataDef_(owner.dataDef_),
      groupItem_(owner.groupItem_) {
  setXmlComplexType(&member, ZemDcXmlTypeHandler::FT_UNION_MEMBER);
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::get(const ZemRef<ZemDcDefinition>& owner,
                                                const ZemSchSimpleTypeDef& member) {
  // The owner must be a definition of this bridge, since the member takes its format from there;
  // another kind is a failed check.
  const auto* bound = dynamic_cast<const ZemDcMdrDefinition*>(owner.get());
  if (!bound) zemThrowCheck("owner", __LINE__, kFile);
  return ZemRef<ZemDcDefinition>(new ZemDcMdrDefinition(*bound, member));
}

// Gives the union behind the field, or null if its type is no union. An element with attributes
// has a complex type, so in that case the simple type of its content is examined instead.
// getFieldDef relies on the null to go on to the lookup of XML children.
const ZemSchSimpleTypeDef* ZemDcMdrDefinition::unionType() const {
  auto* type = const_cast<ZemSchTypeDef*>(getSchTypeDef());
  if (!type) return nullptr;
  const ZemSchSimpleTypeDef* simple = type->toSimpleTypeDef();
  if (ZemSchComplexTypeDef* complex = type->toComplexTypeDef())
    simple = dynamic_cast<const ZemSchSimpleTypeDef*>(complex->getContentSimpleType());
  return simple && simple->getVariety() == ZemSchSimpleTypeDef::UNION ? simple : nullptr;
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::getUnionField(VobRc& rc, const ZemDcXmlName& name,
                                                          zemauto_ptr<ZemDcXmlId>& id) const {
  const ZemSchSimpleTypeDef* type = unionType();
  if (type) {
    const std::u16string local = name.getLocalPart().toUString();
    const std::u16string uri = name.getUri().get().toUString();
    // Local name and namespace must both agree, and the first member that fits is taken. Members
    // without a name cannot be found by a real one, as their name reads as empty.
    for (const VobSchSimpleTypeDef* candidate : type->getItemType()) {
      const auto* member = dynamic_cast<const ZemSchSimpleTypeDef*>(candidate);
      if (!member) continue;
      auto* view = const_cast<ZemSchSimpleTypeDef*>(member);
      if (textOr(view->getName()) != local || textOr(view->getNamespaceUri()) != uri) continue;
      // The id is set only on a match; on failure the caller's id stays as it was and rc carries
      // the error.
      id = zemauto_ptr<ZemDcXmlId>(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, name, -1));
      return get(ZemRef<ZemDcDefinition>(const_cast<ZemDcMdrDefinition*>(this)), *member);
    }
  }
  rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD),
           "Unknown field " +
               ZemDcXmlName::composeQName(name.getPrefix(), name.getLocalPart()).toString() + ".");
  return ZemRef<ZemDcDefinition>();
}

// A member type's name: its prefix resolved through the schema's grammars
// (no prefix: no namespace). False for a prefix no grammar carries.
bool ZemDcMdrDefinition::resolveMemberName(ZemDcXmlName& name) const {
  if (name.getPrefix().empty()) {
    name.setUri(ZemDcUri(VobUniString()));
    return true;
  }
  // A definition without a schema has no grammars to search, so there a prefixed name cannot be
  // resolved either.
  const ZemXmlSchema* schema = getXmlSchema();
  if (!schema) return false;
  // The first grammar with this prefix supplies the namespace, even if a later one uses the same
  // prefix.
  for (const auto& [uri, grammar] : schema->getGrammarInfo()) {
    if (grammar->getPrefix() != name.getPrefix()) continue;
    name.setUri(ZemDcUri(uri));
    return true;
  }
  return false;
}

ZemRef<ZemDcDefinition> ZemDcMdrDefinition::getUnionMember(VobRc& rc, const VobUniString& text,
                                                           zemauto_ptr<ZemDcXmlId>& id) const {
  ZemDcXmlName name(text, true);
  // An unknown prefix is not an error here: rc stays untouched, and the caller gets the any
  // definition with an id for the name as written. A name that does resolve but matches no member
  // ends differently, with ZEMRC_UNKNOWN_FIELD and an empty reference from getUnionField.
  if (!resolveMemberName(name)) {
    id = zemauto_ptr<ZemDcXmlId>(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, name, -1));
    return getAny();
  }
  return getUnionField(rc, name, id);
}

// The way in for a member field that exists already, so no name is looked up. The owner is the
// definition of the field holding the union, and the member type comes from the type information.
// A union without a field, or a member whose type is not simple, is a failed check.
ZemRef<ZemDcDefinition> ZemDcMdr::getUnionMemberDef(const ZemDcXmlUnionMember& member) {
  ZemDcField* field = member.getUnion().getField().getField();
  if (!field) zemThrowCheck("field", __LINE__, kFile);
  const ZemRef<ZemDcDefinition> owner = field->getDef();
  auto* type = member.getTypeInfo().getTypeDef().toSimpleTypeDef();
  if (!type) zemThrowCheck("member type", __LINE__, kFile);
  return ZemDcMdrDefinition::get(owner, *type);
}
