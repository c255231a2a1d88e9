// Detail texts of the errors the definition classes and loaders raise.
// Names are given in the process code page; quoted values are cut after
// 200 bytes.
#pragma once

#include <string>

#include "vobcore/rdf/model.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobMfErrorMsg {
 public:
  // "Unknown message map type: '<name>'".
  static std::string rdfUnknownMapType(const RdfId& id);
  // "Unknown message format type: '<name>'".
  static std::string rdfUnknownFormatType(const RdfId& id);
  static std::string badArgs(const std::u16string& function, const std::u16string& args);
  // "property 'document' error: '<text>'".
  static std::string documentInvalid(const std::u16string& text);
  // "Invalid 'encoding' value: '<text>'".
  static std::string invalidEncoding(const std::u16string& text);
  static std::string invalidNamespaceUri(const std::u16string& text);
  static std::string invalidNamespacePrefix(const std::u16string& text);
};
