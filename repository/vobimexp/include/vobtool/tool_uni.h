// The vocabulary of the repository export/import file: element and
// attribute names, shared by its writer, its reader and the copybook
// importer. Texts are kept byte for byte ("valiateType" included).
#pragma once

#include "vobtool_export.h"

// Supplies the fixed element and attribute names of the export/import file as static UTF-16
// constants, so that the code writing a name and the code looking it up cannot drift apart.
// Neither the pointers nor the characters can be changed through them. A name read from a document
// has to be compared by its characters, because == on these members compares only addresses.
class VOBTOOL_EXPORT VobToolUni {
 public:
  static const char16_t* const s_RootElementName;
  static const char16_t* const s_DomainNamespace;
  static const char16_t* const s_DomainMsgFmt;
  static const char16_t* const s_DomainMsgMap;
  static const char16_t* const s_DomainXmlEntity;
  static const char16_t* const s_DomainObjectInterface;
  static const char16_t* const s_DomainFuncLibrary;
  static const char16_t* const s_DomainXmlSchema;
  static const char16_t* const s_ElementDescription;
  static const char16_t* const s_AttrName;
  static const char16_t* const s_AttrVersion;
  static const char16_t* const s_AttrDescription;
  static const char16_t* const s_AttrType;
  // From here to s_xmlSchema the member names have no Attr or Element prefix, so look at the place
  // of use to learn which of the two a name stands for.
  static const char16_t* const s_user;
  static const char16_t* const s_source;
  static const char16_t* const s_target;
  static const char16_t* const s_DocName;
  static const char16_t* const s_NamespaceUri;
  static const char16_t* const s_HandleNamespaces;
  static const char16_t* const s_xmlSchema;
  static const char16_t* const s_AttrActive;
  static const char16_t* const s_AttrConnector;
  static const char16_t* const s_AttrInstanceId;
  static const char16_t* const s_AttrPublicId;
  static const char16_t* const s_AttrSystemId;
  static const char16_t* const s_AttrDtdType;
  static const char16_t* const s_AttrValidateType;
  static const char16_t* const s_ElementDefinition;
  static const char16_t* const s_ElementExternalDtd;
  static const char16_t* const s_ElementInternalDtd;
  static const char16_t* const s_ElementMapping;
  static const char16_t* const s_ElementObjectInstance;
  static const char16_t* const s_ElementValue;
};
