// The keyword table of one transfer request and the validators of request
// values. A request is a "VelaFileTransfer" XML message or a keyword list
// that begins with "!!!" (blank-separated keyword=value tokens).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wub_base.h"
#include "wub_xml.h"

inline constexpr size_t WUB_MAX_KEYWORD_TOKENS = 20;

class WUB_Parameters : public virtual WUB_Base {
 public:
  WUB_Parameters() = default;

  // An XML request is parsed (36 when it does not parse); a keyword
  // request gives 54 for more than 20 tokens, 2 for a token without "=".
  WUB_Status parseRequest(const char* data, size_t size);

  // The value of the first keyword equal to name (case-sensitive), or of
  // the XML element the dotted name gives (blank counts as absent); null
  // when there is none. A file name or path of an XML request keeps the
  // blanks around it when nothing else (a line end, a tab) surrounds it.
  const char* locateParameter(const char* name);
  // True when an XML request holds the element with nothing but blanks in
  // it (a keyword request cannot carry a blank value).
  bool isBlankParameter(const char* name) { return xml_ && name && xml_->holdsOnlyBlanks(name); }
  // An XML request's array of plain values, handed out one by one (null
  // after the last, and always for a keyword request).
  WUB_Status locateParameterList(const char* name);
  const char* locateParameterListValue();
  WUB_Status locateYesOrNoParameter(const char* name, WUB_Status dflt);
  size_t countKeyword(const char* name) const;
  // Values of the keywords equal to name, in order; count <= 0 means all,
  // and receives the number taken.
  std::vector<std::string> stackParameters(const char* name, int32_t* count) const;
  size_t keywordCount() const { return keywords_.size(); }
  bool wasLookedUp(size_t index) const { return index < used_.size() && used_[index]; }

  // Absent: dflt; YES 47; NO 48 (any case); else 50.
  static WUB_Status validateYesOrNo(const char* text, WUB_Status dflt);
  // Absent 53; digits only (the empty text too) 0 with the value; else 87.
  static WUB_Status validateNumeric(const char* text, uint32_t* number);
  // Absent 53; odd length 57; a non-hex character 129; else 0.
  static WUB_Status validateHex(const char* text);
  // "Text" sets bit 0x40000000 of flags; "Binary" 0; absent 0; else 57.
  static WUB_Status validateTransferMode(const char* text, uint32_t* flags);
  // Turns a delimiter as the user wrote it into its bytes. Text format: \n \r \t \0
  // escapes; Binary format: x/0x and hex pairs. 127 for a bad Binary value,
  // 125 for an unknown format.
  static WUB_Status validateDelimiter(const char* text, const char* format, std::string* bytes);
  // A name read with the spaces around it kept (spaced) against the same
  // name trimmed: spaced when only blanks surround the trimmed text, else
  // trimmed (a value written on lines of its own).
  static const char* keptBlanks(const char* spaced, const char* trimmed);
  // NT 1, Unix 2, MVS 3, AS/400 4 (any case); else 0.
  static int validatePlatform(const char* text);

 private:
  WUB_Status setupNonXMLParsing(const char* data, size_t size);
  WUB_Status parseToken(const std::string& token);

  std::vector<std::string> keywords_;
  std::vector<std::string> values_;
  std::vector<bool> used_;
  std::unique_ptr<WUB_XML> xml_;
  // The same request read with the spaces around each text kept: a name
  // " a" or "a " is another file's than "a".
  std::unique_ptr<WUB_XML> spaced_;
};
