// The short description of a field kind that error texts give, such as
// XmlElement(repeating,element_only) or RawField(String).
#include "vobutil/uni_string.h"
#include "zemdata/definition.h"
#include "zemdata/type_table.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_type.h"
#include "zemutil/error_raise.h"

namespace {
// Passed to zemThrowCheck, together with the line number, by the failed checks below.
constexpr const char* kFile = "zemdata/zemdcdef";

std::string typeName(ZemDcTypeId id) { return ZemDcType::getType(id).getName(); }

// Lets the callers dereference a type without testing it themselves. The return relies on
// zemThrowCheck not coming back for a null type; `what` is the text handed to that check.
const ZemDcComplexType& checked(const ZemDcComplexType* type, const char* what) {
  if (!type) zemThrowCheck(what, __LINE__, kFile);
  return *type;
}
}  // namespace

// Peels off up to two array layers before it names the value: the repetition of the element first,
// then a list. A repeating element whose items are lists of Int32 gives RT_REPEATING, isList true
// and info "Int32".
void ZemDcDefinition::getXmlValueInfo(REPEATING_TYPE& repeating, bool& isList,
                                      std::string& info) const {
  isList = false;
  const ZemDcComplexType* t = nullptr;
  if (isSupportedType(ZEMDC_XMLELEMUNKNOWN)) {
    repeating = RT_MAY_REPEAT;
    t = getArrayElementType();
  } else if (isSupportedType(ZEMDC_XMLELEMARRAY)) {
    repeating = RT_REPEATING;
    t = getArrayElementType();
  } else {
    repeating = RT_SINGLE;
    t = complexType_;
  }
  t = &checked(t, "ct");
  // The repetition is already off, so an array found here can only be the value itself, a list.
  // Tested earlier, a repeating element would be taken for a list.
  if (ZemDcType::canCast(t->getValueType(), ZEMDC_ARRAY)) {
    t = &checked(t->getArrayElementType(), "ct");
    isList = true;
  }
  // The union test comes before the schema type is looked at, so a union never reports its content
  // kind.
  if (ZemDcType::canCast(t->getValueType(), ZEMDC_UNION)) {
    info = "union";
    return;
  }
  // Without a type definition (a definition made from a type id) the value
  // type tells as much as a simple type would.
  ZemSchTypeDef* type = const_cast<ZemSchTypeDef*>(schTypeDef_);
  if (!type || type->toSimpleTypeDef()) {
    info = typeName(t->getValueType());
    return;
  }
  const ZemSchComplexTypeDef* complex = type->toComplexTypeDef();
  if (!complex) zemThrowCheck("ctp", __LINE__, kFile);
  switch (complex->getContentType()) {
    case VobSchComplexTypeDef::EMPTY:
      info = "empty";
      break;
    case VobSchComplexTypeDef::SIMPLE:
      info = "simple(" + typeName(t->getValueType()) + ")";
      break;
    case VobSchComplexTypeDef::MIXED:
      info = "mixed";
      break;
    case VobSchComplexTypeDef::ELEMENT_ONLY:
      info = "element_only";
      break;
  }
}

std::string ZemDcDefinition::composeDiagnosticName(const std::string& base,
                                                   REPEATING_TYPE repeating, bool isList,
                                                   const std::string& info) {
  // Indexed by REPEATING_TYPE, so the order of the texts must follow the values of that
  // enumeration, and a new value needs an entry here. Base "XmlElement", RT_REPEATING, no list and
  // "element_only" give "XmlElement(repeating,element_only)".
  static const char* const kOpen[] = {"(", "(may repeat,", "(repeating,"};
  std::string name = base + kOpen[repeating];
  if (isList) name += "list,";
  return name + info + ")";
}

// Goes from the special kinds to the general one and stops at the first match; a definition that
// is none of them gets its bare type name, such as "Int32".
std::string ZemDcDefinition::getDiagnosticName() const {
  if (isXmlDoc()) return "XmlDocument";
  REPEATING_TYPE repeating = RT_SINGLE;
  bool isList = false;
  std::string info;
  if (getType() == ZEMDC_FIELD) {
    getXmlValueInfo(repeating, isList, info);
    return composeDiagnosticName("XmlUnionMember", repeating, isList, info);
  }
  if (isSupportedType(ZEMDC_XMLPISINGLE)) return "XmlProcessInstruction";
  if (isXmlField()) {
    getXmlValueInfo(repeating, isList, info);
    const char* base = isSupportedType(ZEMDC_XMLATTR) ? "XmlAttribute" : "XmlElement";
    return composeDiagnosticName(base, repeating, isList, info);
  }
  if (isRawField()) {
    const bool array = isArray();
    // For an array the element is described and the array itself shows only as "repeating";
    // otherwise the definition describes itself.
    const ZemDcComplexType& e = array ? checked(getArrayElementType(), "ct") : *this;
    if (ZemDcType::canCast(e.getType(), ZEMDC_GROUP)) {
      info = "group";
    } else {
      const ZemDcTypeIdList& supported = e.getSupportedTypes();
      // at(0) below needs at least one entry: the first supported type names the field.
      if (supported.size() == 0) zemThrowCheck("ind < size()", __LINE__, kFile);
      info = typeName(supported.at(0));
    }
    return composeDiagnosticName("RawField", array ? RT_REPEATING : RT_SINGLE, false, info);
  }
  return typeName(getType());
}
