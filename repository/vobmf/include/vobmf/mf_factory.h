// The vocabulary of stored definitions: the RDF schema "mf" whose numbered
// elements name the stored types (0 to 10) and properties (11 to 77). The
// loaders read and the writer of definitions writes with these codes.
#pragma once

#include <cstdint>

#include "vobcore/rdf/model.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobMfFactory {
 public:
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
};
