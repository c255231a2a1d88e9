// Builds definitions from their stored RDF, and holds the vocabulary of
// that text: the RDF schema "mf" whose numbered elements name the stored
// types (0 to 10) and properties (11 to 77). Property problems are
// collected (one "\tSchema error: " line each) and raised together as
// VOBRC_RDFLOADER_ERROR by the object model; structural faults raise at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vobcore/count_ref.h"
#include "vobcore/impl/rdf_factory.h"
#include "vobcore/rdf/model.h"
#include "vobmf_export.h"

class VobBinaryDefImpl;
class VobDataDefImpl;
class VobDateTimeDefImpl;
class VobGroupItemRef;
class VobNumberDefImpl;
class VobPrimitiveDefImpl;
class VobDataDefRef;
class VobGroupDefImpl;
class VobVariantDefImpl;
class VobRange;
class VobRawDefImpl;
class VobRestriction;
class VobStringDefImpl;
class VobXmlDocDefImpl;
class VobXmlEntityRef;
class VobXmlEntitySlot;
class VobXmlSchemaRef;
class VobDomain;
class VobId;
class VobSyntaxObjectSlot;
struct VobXlatEntry;
template <typename T>
class VobTypeHolder;

class VOBMF_EXPORT VobMfFactory : public VobRdfFactory {
 public:
  using Option = RdfInterpreterScope::PROP_OPT;
  // Inline definitions nest at most this deep.
  static constexpr int kMaxInlineDepth = 32;

  VobMfFactory() = default;
  ~VobMfFactory() override = default;
  using VobRdfFactory::propertyError;
  // The codes of the schema's elements.
  enum Code : int32_t {
    T_STRING = 0,
    T_NUMBER,
    T_GROUP,
    T_MAP,
    T_XML_DOCUMENT,
    T_XML_ENTITY,
    T_VARIANT,
    T_DATE_TIME,
    T_BINARY,
    T_FUNCTION_LIBRARY,
    T_XML_SCHEMA,
    P_TAG = 11,
    P_SUFFIX,
    P_RESTRICTION,
    P_TYPE,
    P_VALUE,
    P_DEFINITION,
    P_MIN,
    P_MAX,
    P_PREDICATE,
    P_NAME,
    P_DESCRIPTION,
    P_ENCODING,
    P_OPTIONS,
    P_BYTE_ORDER,
    P_CODEPAGE,
    P_DELIMITER,
    P_POSITION,
    P_CHARSET,
    P_ALIGNMENT,
    P_ORDER,
    P_OCCURS,
    P_ITEM,
    P_ITEMS,
    P_FORMAT,
    P_PRESENTATION,
    P_PREFIX,
    P_LENGTH,
    P_DEFAULT_VALUE,
    P_PAD,
    P_JUSTIFY,
    P_WIDTH,
    P_ESCAPE,
    P_PATTERN,
    P_GROUP_SEPARATOR,
    P_DECIMAL_POINT,
    P_DECIMAL_POINT_LOCATION,
    P_NUMBER_OF_DIGITS,
    P_BLANK_WHEN_ZERO,
    P_SIGN_POSITION,
    P_CUT_OFF_YEAR,
    P_MAX_LINE_LENGTH,
    P_DTD_TYPE,
    P_INTERNAL_DTD,
    P_EXTERNAL_DTD,
    P_VALIDATE,
    P_DOC_NAME,
    P_PUBLIC_ID,
    P_SYSTEM_ID,
    P_FORMAT_MARGINS,
    P_ACTION,
    P_ACTIONS,
    P_SOURCE,
    P_TARGET,
    P_NAMESPACE_URI,
    P_NAMESPACE_PREFIX,
    P_HANDLE_NAMESPACES,
    P_USE_XML_SCHEMA_TYPES,
    P_XML_SCHEMA,
    P_ADDITIONAL_XML_SCHEMA,
    P_WRITE_SCHEMA_LOCATION,
    P_PRESERVE_XML_SPACES,
    P_URI,
    P_DOCUMENT,
    P_FUNCTION,
    P_ARG_COUNT,
    P_ARG,
    P_RESULT_TYPE,
    LAST_CODE = P_RESULT_TYPE
  };

  // The process-wide schema, built on first use.
  static const RdfSchema& schema();
  // The identifier ("mf", name) of a code from 0 to 77.
  static RdfId getId(int32_t code);
  // The code of an identifier; -1 when its schema is not exactly "mf" or
  // its name is not one of the schema's.
  static int32_t getCode(const RdfId& id);
  // "mf", the schema the RDF reader binds the empty prefix to.
  static const char16_t* schemaName() { return u"mf"; }
  std::u16string schemaId() const override { return schemaName(); }

  // A new format definition of any kind from its resource (inline ones too).
  VobCountRef<VobDataDefImpl> loadFormat(const RdfResource& resource);
  // The resource's type code in "mf", or -1.
  static int32_t getType(RdfHelper& helper);

  // Property readers: the property by its code, absent gives null/false.
  const std::u16string* getLiteral(RdfHelper& helper, int32_t code, Option option);
  const RdfResource* getResource(RdfHelper& helper, int32_t code, Option option);
  const RdfValue* getValue(RdfHelper& helper, int32_t code, Option option);
  bool getLiteral(VobTypeHolder<std::u16string>& holder, RdfHelper& helper, int32_t code,
                  Option option);
  bool getChar(VobTypeHolder<char16_t>& holder, RdfHelper& helper, int32_t code, Option option);
  // Reports an invalid number as a property error; true when present.
  bool getInt(VobTypeHolder<int32_t>& holder, RdfHelper& helper, int32_t code, Option option);
  // A signed 32-bit decimal between optional blanks, else the error state
  // "invalid integer number: (<text>)".
  static void parseInt(VobTypeHolder<int32_t>& holder, const std::u16string& text);
  // A table text sets the holder; another is a property syntax error.
  bool getEnum(VobTypeHolder<int32_t>& holder, const VobXlatEntry& table, RdfHelper& helper,
               int32_t code, Option option);
  // A literal n (n to n) or a resource with "min" and "max".
  bool getRange(VobTypeHolder<VobRange>& holder, RdfHelper& helper, int32_t code);
  void initRange(VobTypeHolder<VobRange>& holder, const std::u16string& literal);
  void initRange(VobTypeHolder<VobRange>& holder, const RdfResource& resource);
  void initRange(VobTypeHolder<VobRange>& holder, RdfHelper& helper);
  static void checkUnboundedRange(VobTypeHolder<VobRange>& holder, int32_t lbound, int32_t value);
  // "definition": an identifier text or an inline definition.
  bool getDefRef(VobTypeHolder<VobDataDefRef>& holder, RdfHelper& helper, Option option);
  bool getItemRef(VobTypeHolder<VobGroupItemRef>& holder, RdfHelper& helper, int32_t code);
  bool getRestriction(VobRestriction& restriction, RdfHelper& helper, int32_t code);
  bool getSyntaxObject(VobSyntaxObjectSlot& slot, RdfHelper& helper, int32_t code, Option option);
  void initSyntaxObject(VobSyntaxObjectSlot& slot, RdfHelper& helper, int32_t code);

  // Loaders of the primitive kinds.
  void loadRawDef(RdfHelper& helper, VobRawDefImpl& def);
  void loadPrimitive(RdfHelper& helper, VobPrimitiveDefImpl& def);
  VobCountRef<VobDataDefImpl> loadString(RdfHelper& helper);
  VobCountRef<VobDataDefImpl> loadNumber(RdfHelper& helper);
  VobCountRef<VobDataDefImpl> loadBinary(RdfHelper& helper);
  VobCountRef<VobDataDefImpl> loadDateTime(RdfHelper& helper);
  VobCountRef<VobDataDefImpl> loadGroup(RdfHelper& helper);
  VobCountRef<VobDataDefImpl> loadVariant(RdfHelper& helper);
  // A function library from its domain resource (functions only for
  // objects stored with version 320 or later).
  VobCountRef<VobObjectImpl> loadFuncLib(const RdfResource& resource);
  // A message map from its domain resource.
  VobCountRef<VobObjectImpl> loadMap(const RdfResource& resource);
  // A required format identifier text into a reference; a bad text is
  // reported.
  bool getFormatRef(VobTypeHolder<VobDataDefRef>& holder, RdfHelper& helper, int32_t code);
  // XML entities and schemas from their domain resources (inline ones too).
  VobCountRef<VobObjectImpl> loadXmlEntity(const RdfResource& resource);
  VobCountRef<VobObjectImpl> loadXmlSchema(const RdfResource& resource);
  // An XML document format (namespaces and schemas only for objects stored
  // with version 320 or later).
  VobCountRef<VobDataDefImpl> loadXmlDoc(RdfHelper& helper);
  // An identifier text or an inline entity; true when present.
  bool getXmlEntityRef(VobXmlEntitySlot& holder, RdfHelper& helper, VobXmlDocDefImpl& doc,
                       int32_t code);
  // An identifier text or an inline schema; the default state when absent.
  VobTypeHolder<VobXmlSchemaRef> getXmlSchemaRef(RdfHelper& helper, VobXmlDocDefImpl& doc,
                                                 int32_t code);
  // The OR of every stored value-type text; true when one was found.
  bool getValueType(VobTypeHolder<int32_t>& holder, RdfHelper& helper, int32_t code);

 protected:
  VobCountRef<VobObjectImpl> doLoadRdf(const Rdf& rdf, const VobStanza& stanza) override;

 private:
  void propertyError(int32_t code, const std::string& text);
  void loadPrefix(const RdfResource& prefix, VobPrimitiveDefImpl& def);
  void loadItem(const RdfResource& resource, VobGroupDefImpl& group);
  // Parses a format identifier text into the holder; a text that is no
  // identifier is reported against the property.
  bool setFormatId(VobTypeHolder<VobDataDefRef>& holder, const std::u16string& text, int32_t code);
  // The next occurrence of a property that is a resource; null at the end.
  const RdfResource* nextResource(RdfHelper& helper, int32_t code);
  void loadTextNumber(RdfHelper& helper, VobNumberDefImpl& number);
  void checkDigits(VobNumberDefImpl& number, const VobTypeHolder<int32_t>& location,
                   const VobTypeHolder<int32_t>& digits);

  // Runs a checking setter; a refused value is reported against the
  // property and gives false.
  bool reportRejected(int32_t code, const std::function<void()>& setter);
  bool parseXmlId(const VobDomain& domain, const std::u16string& text, int32_t code, VobId& id);
  VobTypeHolder<bool> getFlag(RdfHelper& helper, const VobXlatEntry& table, int32_t code);
  void loadXmlDocNamespaces(RdfHelper& helper, VobXmlDocDefImpl& doc);

  int m_depth = 0;
};
