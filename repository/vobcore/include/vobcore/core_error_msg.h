// Message texts of the object model, put as details into its errors.
// Identifiers are written with VobId::print, UTF-16 texts in the process
// code page.
#pragma once

#include <cstdint>
#include <string>

#include "vobcore_export.h"

class Rdf;
class RdfId;
class VobErrorFull;
class VobId;
class VobObjectImpl;
class VobTypeInfo;

class VOBCORE_EXPORT VobCoreErrorMsg {
 public:
  static std::string mgrUnknown(const VobTypeInfo& type);
  static std::string objDetached(const VobObjectImpl& object);
  static std::string objUnknown(const VobId& id);
  // The identifier first, then the context.
  static std::string objUnknown(const VobId& context, const VobId& id);
  // The name first, then the context.
  static std::string inlineObjUnknown(const VobId& context, const std::u16string& name);
  // The detail goes on a second line, after one tab.
  static std::string objInvalid(const VobId& id, const std::string& detail);
  static std::string invalidAttr(const std::string& dn, const std::string& attribute,
                                 const std::u16string& value);
  // The error's full text, cut after 400 characters.
  static std::string ldapFailure(const VobErrorFull& error);
  static std::string apiUnsupported(const std::string& operation);
  static std::string rdfUnknownResType(const RdfId& type);
  static std::string attemptSetInlineId(const std::u16string& first, const std::u16string& second);
  // The character at the position, then the name cut after 450 characters.
  static std::string invalidName(const std::u16string& name, uint32_t position);
  // The separator, then the key cut after 32 characters.
  static std::string invalidIdKey(char16_t separator, const std::u16string& key);
  // True when the model holds exactly one resource; else sets the message.
  static bool checkRdf(const Rdf& model, std::string& message);
};
