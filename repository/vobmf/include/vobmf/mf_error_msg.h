// Detail texts of the errors the definition classes and loaders raise.
// Names are given in the process code page; quoted values are cut after
// 200 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "vobcore/rdf/model.h"
#include "vobmf_export.h"

class VobId;

class VOBMF_EXPORT VobMfErrorMsg {
 public:
  // "Unknown message map type: '<name>'".
  static std::string rdfUnknownMapType(const RdfId& id);
  // "Unknown message format type: '<name>'".
  static std::string rdfUnknownFormatType(const RdfId& id);
  // Number checks of loading, each beginning with a line break and a tab.
  static std::string numberOfDigitsInvalid(int32_t digits);
  static std::string pointLocNegative(int32_t location);
  static std::string pointLocInconsistent(int32_t location, int32_t digits);
  static std::string badArgs(const std::u16string& function, const std::u16string& args);
  // "property 'document' error: '<text>'".
  static std::string documentInvalid(const std::u16string& text);
  // "More than one matching XmlDoc definition found. (<first>,<last>,...)";
  // the scope is not written.
  static std::string multipleXmlDocsFound(const VobId& scope, const std::u16string& first,
                                          const std::u16string& last);
  // "Invalid 'encoding' value: '<text>'".
  static std::string invalidEncoding(const std::u16string& text);
  static std::string invalidNamespaceUri(const std::u16string& text);
  static std::string invalidNamespacePrefix(const std::u16string& text);
};
