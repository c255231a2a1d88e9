// Simple types: adoption from datatype validators and DTD definitions,
// built-in datatypes and facets.
#include <xercesc/util/KVStringPair.hpp>
#include <xercesc/util/RefHashTableOf.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/datatype/AnySimpleTypeDatatypeValidator.hpp>
#include <xercesc/validators/datatype/ListDatatypeValidator.hpp>
#include <xercesc/validators/datatype/UnionDatatypeValidator.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <string_view>

#include "schema/builtin_datatypes.h"
#include "schema/pool.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

using xercesc::DatatypeValidator;
using xercesc::SchemaSymbols;

namespace {

constexpr const char* kSource = "zemdom/zemstype";
// The key of each schema's plain text type.
const char kPlainTextKey = 0;

// Built-in codes go up to bit 42, so the shift needs 64 bits.
uint64_t bit(int n) { return uint64_t{1} << n; }

int bitOf(const XMLCh* builtinName) {
  const ZemBuiltinDatatype* type = zemBuiltinByName(builtinName);
  // 0 marks an unknown name; the searches over the built-in bits start at 1 and never match it.
  return type ? type->bit : 0;
}

// Validator types that have one fixed built-in datatype.
const XMLCh* fixedBuiltinName(DatatypeValidator::ValidatorType type) {
  switch (type) {
    case DatatypeValidator::AnyURI:
      return u"anyURI";
    case DatatypeValidator::QName:
      return u"QName";
    case DatatypeValidator::Name:
      return u"Name";
    case DatatypeValidator::NCName:
      return u"NCName";
    case DatatypeValidator::Boolean:
      return u"boolean";
    case DatatypeValidator::Float:
      return u"float";
    case DatatypeValidator::Double:
      return u"double";
    case DatatypeValidator::HexBinary:
      return u"hexBinary";
    case DatatypeValidator::Base64Binary:
      return u"base64Binary";
    case DatatypeValidator::Duration:
      return u"duration";
    case DatatypeValidator::DateTime:
      return u"dateTime";
    case DatatypeValidator::Date:
      return u"date";
    case DatatypeValidator::Time:
      return u"time";
    case DatatypeValidator::MonthDay:
      return u"gMonthDay";
    case DatatypeValidator::YearMonth:
      return u"gYearMonth";
    case DatatypeValidator::Year:
      return u"gYear";
    case DatatypeValidator::Month:
      return u"gMonth";
    case DatatypeValidator::Day:
      return u"gDay";
    case DatatypeValidator::ID:
      return u"ID";
    case DatatypeValidator::IDREF:
      return u"IDREF";
    case DatatypeValidator::ENTITY:
      return u"ENTITY";
    case DatatypeValidator::NOTATION:
      return u"NOTATION";
    case DatatypeValidator::AnySimpleType:
      return u"anySimpleType";
    // String and Decimal validators end up here because each serves a whole family of datatypes;
    // for them the caller goes by type names instead. Lists and unions get null too, and with it
    // no built-in datatype.
    default:
      return nullptr;
  }
}

// Datatypes that the parser checks with its String validator, so only the name tells them apart.
// NCName, ID and others with a validator type of their own are found by fixedBuiltinName. The next
// table does the same for Decimal.
const std::u16string_view kStringFamily[] = {u"string", u"normalizedString", u"token", u"language",
                                             u"NMTOKEN"};
const std::u16string_view kDecimalFamily[] = {
    u"decimal",         u"integer",        u"nonPositiveInteger",
    u"negativeInteger", u"long",           u"int",
    u"short",           u"byte",           u"nonNegativeInteger",
    u"unsignedLong",    u"unsignedInt",    u"unsignedShort",
    u"unsignedByte",    u"positiveInteger"};

template <size_t N>
bool inFamily(const std::u16string_view (&family)[N], std::u16string_view name) {
  for (std::u16string_view member : family)
    if (member == name) return true;
  return false;
}

// The parser's "uri,local" name; Xerces-C 3.2 keeps the two parts apart.
std::u16string fullTypeName(const DatatypeValidator& validator) {
  const XMLCh* uri = validator.getTypeUri();
  const XMLCh* local = validator.getTypeLocalName();
  // The comma is written even when there is no URI: a local name "T" gives ",T", which setFullName
  // splits into an empty namespace and "T".
  return std::u16string(uri ? uri : u"") + u"," + (local ? local : u"");
}

// The validator behind the process-wide anySimpleType.
struct AnyValidator {
  AnyValidator() {
    validator.setTypeName(SchemaSymbols::fgDT_ANYSIMPLETYPE, SchemaSymbols::fgURI_SCHEMAFORSCHEMA);
  }
  // The parser platform must be up before a validator is made.
  bool platform = (zemDomInit(), true);
  xercesc::AnySimpleTypeDatatypeValidator validator;
};

struct ProcessSimpleTypes {
  // The type belongs to no schema and is still empty here; getAnyType() fills it.
  ProcessSimpleTypes() : anySimpleType(static_cast<ZemXmlSchema*>(nullptr)) {}
  ZemSchSimpleTypeDef anySimpleType;
};

VobMutex g_anyValidatorCreation;
VobPoolCtrl g_anyValidatorCtrl;
VobMutex g_simpleTypesCreation;
VobPoolCtrl g_simpleTypesCtrl;

const DatatypeValidator& anyValidator() {
  return vobPoolGet<AnyValidator>(g_anyValidatorCtrl, g_anyValidatorCreation, zemSchemaPoolList(),
                                  [] { return new AnyValidator; })
      .validator;
}

}  // namespace

ZemSchSimpleTypeDef::ZemSchSimpleTypeDef(ZemXmlSchema* schema) : ZemSchTypeDef(schema) {}

// Makes a ready type from a code with one bit, without a validator. The set holds just that bit,
// whereas setBuiltin() takes the set from the datatype table.
ZemSchSimpleTypeDef::ZemSchSimpleTypeDef(uint64_t builtinCode)
    : ZemSchTypeDef(nullptr),
      m_variety(ATOMIC),
      m_builtinSet(builtinCode),
      m_builtinCode(builtinCode) {
  // Only string, boolean, anyURI and QName get a name, the four datatypes that the special
  // attributes use. A type with another code stays unnamed.
  const bool named = builtinCode == bit(2) || builtinCode == bit(12) || builtinCode == bit(31) ||
                     builtinCode == bit(32);
  if (!named) return;
  setName(getBuiltinDatatypeName(builtinCode));
  setQName(getBuiltinDatatypeName(builtinCode));
  setNamespaceUri(SchemaSymbols::fgURI_SCHEMAFORSCHEMA);
}

ZemSchSimpleTypeDef::~ZemSchSimpleTypeDef() = default;

ZemSchSimpleTypeDef* ZemSchSimpleTypeDef::create(ZemXmlSchema* schema, const void* key) {
  // The schema's own address stands for its plain text type. This must be tested first, since such
  // a key is no validator and must not reach the cast below.
  if (key == schema) return create(schema);
  ZemSchSimpleTypeDef* type =
      schema->addOrFindSchemaType(key, VobSchTypeDef::SIMPLE_TYPE)->toSimpleTypeDef();
  // A null key means that the parser has no base or item type to offer, and gives this schema's
  // anySimpleType. In a DTD any other key gives plain text, because element text has no finer type
  // there.
  if (!key)
    type->adoptAny();
  else if (schema->isXmlSchema())
    type->adoptDatatypeValidator(schema, static_cast<const DatatypeValidator*>(key));
  else
    type->adoptDTDElementDecl();
  return type;
}

ZemSchSimpleTypeDef* ZemSchSimpleTypeDef::create(ZemXmlSchema* schema) {
  // The address of kPlainTextKey is the key, not its value, so each schema has one such type and
  // it cannot clash with a parser object's address.
  ZemSchSimpleTypeDef* type =
      schema->addOrFindSchemaType(&kPlainTextKey, VobSchTypeDef::SIMPLE_TYPE)->toSimpleTypeDef();
  type->adoptDTDElementDecl();
  return type;
}

ZemSchSimpleTypeDef* ZemSchSimpleTypeDef::create(ZemXmlSchema* schema,
                                                 const xercesc::DTDAttDef& def) {
  // Keyed by the attribute definition, because a DTD type can carry an enumeration that belongs to
  // that one attribute.
  ZemSchSimpleTypeDef* type =
      schema->addOrFindSchemaType(&def, VobSchTypeDef::SIMPLE_TYPE)->toSimpleTypeDef();
  type->adoptDTDAttDef(schema, def);
  return type;
}

ZemSchSimpleTypeDef* ZemSchSimpleTypeDef::getAnyType() {
  ZemSchSimpleTypeDef& type =
      vobPoolGet<ProcessSimpleTypes>(g_simpleTypesCtrl, g_simpleTypesCreation, zemSchemaPoolList(),
                                     [] { return new ProcessSimpleTypes; })
          .anySimpleType;
  // Runs on every call; once the type has its built-in set, adoptAny returns at once.
  type.adoptAny();
  return &type;
}

const XMLCh* ZemSchSimpleTypeDef::getBuiltinDatatypeName(uint64_t code) {
  // A code names a datatype only if exactly one bit is set. For 12, 12 & 11 is 8, so it is
  // refused; for 4096, 4096 & 4095 is 0, and the loop finds it at n = 12.
  if (code == 0 || (code & (code - 1)) != 0) return xercesc::XMLUni::fgZeroLenString;
  for (int n = 1; n <= 42; ++n)
    if (code == bit(n)) return zemBuiltinByBit(n)->name;
  return xercesc::XMLUni::fgZeroLenString;
}

// The code is the datatype itself, the set what the table lists for it. A code that is not a
// single bit from 1 to 42 leaves the set empty.
void ZemSchSimpleTypeDef::setBuiltin(uint64_t code) {
  m_builtinCode = code;
  m_builtinSet = 0;
  for (int n = 1; n <= 42; ++n)
    if (code == bit(n)) m_builtinSet = zemBuiltinSet(*zemBuiltinByBit(n));
}

// Fills the type once from the parser's validator, which must not be null. A null schema is
// allowed and is used for anySimpleType: the type is then not registered anywhere.
void ZemSchSimpleTypeDef::adoptDatatypeValidator(ZemXmlSchema* schema,
                                                 const DatatypeValidator* validator) {
  if (isAdopted()) return;
  // Set before any item, member or base type is created, so a nested request for this type does
  // not adopt it again.
  setAdopted();
  setFullName(schema, fullTypeName(*validator).c_str(), validator->getAnonymous());
  m_final = validator->getFinalSet();
  // The cast is needed because getEnumString() is not a const method.
  if (const auto* values = const_cast<DatatypeValidator*>(validator)->getEnumString()) {
    m_enumeration.reserve(values->size());
    for (XMLSize_t i = 0; i < values->size(); ++i) {
      const XMLCh* value = values->elementAt(i);
      // Notation values have the form "uri:name". With an empty URI only the colon is left in
      // front, so ":gif" becomes "gif" while "u:gif" stays whole.
      if (validator->getType() == DatatypeValidator::NOTATION && value && value[0] == u':') ++value;
      m_enumeration.push_back(value);
    }
  }
  if (auto* facets = validator->getFacets()) {
    // False tells the enumerator not to adopt the table, which still belongs to the validator and
    // would otherwise be deleted with the enumerator.
    xercesc::RefHashTableOfEnumerator<xercesc::KVStringPair> it(facets, false);
    while (it.hasMoreElements()) {
      const xercesc::KVStringPair& pair = it.nextElement();
      m_facets.emplace_back(pair.getKey(), pair.getValue());
    }
  }
  switch (validator->getType()) {
    case DatatypeValidator::List:
      m_variety = LIST;
      m_itemTypes.push_back(create(
          schema, static_cast<const xercesc::ListDatatypeValidator*>(validator)->getItemTypeDTV()));
      break;
    case DatatypeValidator::Union: {
      // A restriction of a union is a union validator too, but the member types are taken from the
      // original at the end of the base chain. A union restricted twice is followed back two
      // steps.
      const DatatypeValidator* root = validator;
      while (root->getBaseValidator()) root = root->getBaseValidator();
      // The cast below holds only for a union; with another kind of root the member list stays
      // empty.
      if (root->getType() == DatatypeValidator::Union)
        if (auto* members = static_cast<const xercesc::UnionDatatypeValidator*>(root)
                                ->getMemberTypeValidators())
          for (XMLSize_t i = 0; i < members->size(); ++i)
            m_itemTypes.push_back(create(schema, members->elementAt(i)));
      m_variety = UNION;
      break;
    }
    case DatatypeValidator::AnySimpleType:
      m_variety = ANY_SIMPLE;
      break;
    default:
      m_variety = ATOMIC;
      // Creating the base adopts it in turn, so the whole chain is built here, down to a validator
      // without a base, whose null key gives anySimpleType. Without a schema there is nowhere to
      // create a base, so none is set.
      setBaseType(schema ? create(schema, validator->getBaseValidator()) : nullptr);
      break;
  }
  // Must come last: the search by ancestor name reads the name set at the top and the base type
  // set in the switch.
  setBuiltinDataType(*validator);
}

void ZemSchSimpleTypeDef::setBuiltinDataType(const DatatypeValidator& validator) {
  if (const XMLCh* name = fixedBuiltinName(validator.getType())) {
    setBuiltin(bit(bitOf(name)));
    return;
  }
  if (validator.getType() == DatatypeValidator::String ||
      validator.getType() == DatatypeValidator::Decimal)
    setBuiltinByAncestorName();
}

// The nearest ancestor in the XML Schema namespace names the datatype.
void ZemSchSimpleTypeDef::setBuiltinByAncestorName() {
  // The search starts with the type itself, so built-in types find their own name. A user type
  // "size" derived from positiveInteger gets the bit of positiveInteger.
  for (const ZemSchTypeDef* type = this; type; type = type->getZemBaseType()) {
    if (std::u16string_view(type->getNamespaceUri()) != SchemaSymbols::fgURI_SCHEMAFORSCHEMA)
      continue;
    const std::u16string_view name = type->getName();
    if (inFamily(kStringFamily, name) || inFamily(kDecimalFamily, name))
      setBuiltin(bit(bitOf(type->getName())));
    // Stops at the first match even if its name is in neither family. Going on would reach broader
    // types, such as integer and decimal above positiveInteger, and lose the exact datatype.
    return;
  }
}

// Derives the type from the attribute's DTD keyword. ID, IDREF, ENTITY, NMTOKEN and NOTATION get a
// code; the plural forms become lists; the rest count as plain strings.
void ZemSchSimpleTypeDef::adoptDTDAttDef(ZemXmlSchema* schema, const xercesc::DTDAttDef& def) {
  if (isAdopted()) return;
  setAdopted();
  const auto type = def.getType();
  const bool isList = type == xercesc::XMLAttDef::IDRefs || type == xercesc::XMLAttDef::Entities ||
                      type == xercesc::XMLAttDef::NmTokens;
  m_variety = isList ? LIST : ATOMIC;
  if (const XMLCh* alternatives = def.getEnumeration()) {
    // tokenizeString allocates the vector, and m_tokens owns it together with the token strings.
    // Alternatives "a b" give two enumeration values.
    m_tokens.reset(xercesc::XMLString::tokenizeString(alternatives));
    for (XMLSize_t i = 0; i < m_tokens->size(); ++i)
      m_enumeration.push_back(m_tokens->elementAt(i));
  }
  if (isList) {
    // The items are the schema's plain text type, whichever plural keyword was used. The list
    // itself returns here without a built-in code.
    m_itemTypes.push_back(create(schema));
    return;
  }
  const uint64_t string = bit(2);
  switch (type) {
    case xercesc::XMLAttDef::ID:
      m_builtinCode = bit(8);
      break;
    case xercesc::XMLAttDef::IDRef:
      m_builtinCode = bit(9);
      break;
    case xercesc::XMLAttDef::Entity:
      m_builtinCode = bit(10);
      break;
    case xercesc::XMLAttDef::NmToken:
      m_builtinCode = bit(11);
      break;
    case xercesc::XMLAttDef::Notation:
      m_builtinCode = bit(33);
      break;
    default:
      // Character data and plain enumerations have no code of their own, but the line below still
      // puts them in the string set.
      m_builtinCode = 0;
      break;
  }
  // The DTD name types count as strings too: an ID has bits 8 and 2, which is 260. NOTATION is not
  // derived from string, so it carries its own bit alone.
  m_builtinSet = type == xercesc::XMLAttDef::Notation ? m_builtinCode : string | m_builtinCode;
}

void ZemSchSimpleTypeDef::adoptDTDElementDecl() {
  if (isAdopted()) return;
  setAdopted();
  m_variety = ATOMIC;
  m_builtinCode = m_builtinSet = bit(2);
}

void ZemSchSimpleTypeDef::adoptAny() {
  // The set is zero until the type is filled, so it serves as the check here; the adopted flag in
  // adoptDatatypeValidator guards the same step again.
  if (m_builtinSet != 0) return;
  adoptDatatypeValidator(nullptr, &anyValidator());
}

// Compares by content, with a null name or key read as an empty string. Gives null when the facet
// is absent, which getFacetUInt turns into the caller's default.
const XMLCh* ZemSchSimpleTypeDef::getFacet(const XMLCh* name) const {
  const std::u16string_view wanted = name ? name : u"";
  for (const auto& [facet, value] : m_facets)
    if (std::u16string_view(facet ? facet : u"") == wanted) return value;
  return nullptr;
}

uint32_t ZemSchSimpleTypeDef::getFacetUInt(const XMLCh* name, uint32_t absent) const {
  const XMLCh* text = getFacet(name);
  if (!text) return absent;
  VobNullRc rc;
  const VobUniString digits(text);
  const uint32_t value = digits.toUInt32(rc);
  // A failed conversion shows only in rc, so the value may be used only when rc is 0.
  if (rc.getRc() == 0) return value;
  // A number past 32 bits means no limit; anything else is a broken schema.
  const std::u16string_view all(digits.data(), digits.length());
  // 4294967296, one more than 32 bits can hold, consists of digits only and gives kUnbounded. An
  // empty text is excluded, because the digit search alone would let it through.
  if (!all.empty() && all.find_first_not_of(u"0123456789") == std::u16string_view::npos)
    return ZemUtRange::kUnbounded;
  zemThrow(VOB_RC(ZEMRC_FORMAT_ERROR), VOB_RC(ZEMOP_CORE), "A facet value is not a number.", 0,
           __LINE__, "ZemSchSimpleTypeDef::getFacetUInt", "$Revision: 1.1 $", kSource,
           zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

ZemUtRange ZemSchSimpleTypeDef::getLength() const {
  // kUnbounded doubles as the mark for "no length facet", so a length past 32 bits also falls
  // through to the other two facets. A length of 5 gives 5..5, a minLength of 2 alone gives
  // 2..kUnbounded, and no facet at all gives 0..kUnbounded.
  const uint32_t length = getFacetUInt(SchemaSymbols::fgELT_LENGTH, ZemUtRange::kUnbounded);
  if (length != ZemUtRange::kUnbounded) return ZemUtRange(length, length);
  return ZemUtRange(getFacetUInt(SchemaSymbols::fgELT_MINLENGTH, 0),
                    getFacetUInt(SchemaSymbols::fgELT_MAXLENGTH, ZemUtRange::kUnbounded));
}

uint32_t ZemSchSimpleTypeDef::getTotalDigits() const {
  // kNoDigitsLimit means that the facet is absent; a number past 32 bits comes back as
  // ZemUtRange::kUnbounded instead. The same holds for the fraction digits.
  return getFacetUInt(SchemaSymbols::fgELT_TOTALDIGITS, kNoDigitsLimit);
}

uint32_t ZemSchSimpleTypeDef::getFractionDigits() const {
  return getFacetUInt(SchemaSymbols::fgELT_FRACTIONDIGITS, kNoDigitsLimit);
}

const XMLCh* ZemSchSimpleTypeDef::getPattern() const {
  // Null means that the type itself has no pattern; base types are not searched.
  return getFacet(SchemaSymbols::fgELT_PATTERN);
}
