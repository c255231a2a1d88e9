#include "wub_parameters.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "oslayer/ascii_text.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr char kKeywordMark[] = "!!!";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The request values that name a file or a folder.
bool namesAFile(const char* name) {
  for (const char* key :
       {"Source.Filename", "Source.Path", "Destination.Filename", "Destination.Path"}) {
    if (std::strcmp(name, key) == 0) return true;
  }
  return false;
}

void replaceAll(std::string& text, const char* pattern, char replacement) {
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1)) {
    text.replace(at, 2, 1, replacement);
  }
}

}  // namespace

WUB_Status WUB_Parameters::parseRequest(const char* data, size_t size) {
  RAS1_DEFINE_FUNCTION(trace);
  if (data == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_NoXML);
  size_t mark = sizeof kKeywordMark - 1;
  if (size < mark || std::memcmp(data, kKeywordMark, mark) != 0) {
    xml_ = std::make_unique<WUB_XML>();
    spaced_.reset();
    WUB_Status status = xml_->parseMessage(data, static_cast<uint32_t>(size));
    if (status != WUB_Success) {
      status = setError(status, "wubparm", "parseRequest", __LINE__, xml_->getLastNativeError(), 0,
                        xml_->getLastErrorValue());
    } else {
      spaced_ = std::make_unique<WUB_XML>();
      if (spaced_->parseMessage(data, static_cast<uint32_t>(size), true) != WUB_Success)
        spaced_.reset();
    }
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  return WUB_TraceExit(&trace, __LINE__, setupNonXMLParsing(data + mark, size - mark));
}

WUB_Status WUB_Parameters::setupNonXMLParsing(const char* data, size_t size) {
  std::vector<std::string> tokens;
  size_t at = 0;
  auto blank = [&](size_t i) { return data[i] == ' ' || data[i] == '\0'; };
  while (true) {
    while (at < size && blank(at)) ++at;
    if (at >= size) break;
    size_t end = at;
    while (end < size && !blank(end)) ++end;
    if (tokens.size() == WUB_MAX_KEYWORD_TOKENS) {
      return setError(WUB_SyntaxError, "wubparm", "setupNonXMLParsing", __LINE__, 0,
                      static_cast<int32_t>(WUB_MAX_KEYWORD_TOKENS));
    }
    tokens.emplace_back(data + at, end - at);
    at = end;
  }
  keywords_.clear();
  values_.clear();
  used_.clear();
  if (tokens.size() < 2) return WUB_Success;
  for (const std::string& token : tokens) {
    WUB_Status status = parseToken(token);
    if (status != WUB_Success) return status;
  }
  return WUB_Success;
}

WUB_Status WUB_Parameters::parseToken(const std::string& token) {
  size_t equals = token.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == token.size()) {
    return setError(WUB_InvalidParameterFormat, "wubparm", "parseToken", __LINE__, 0, 0,
                    token.substr(0, equals).c_str());
  }
  std::string value = token.substr(equals + 1);
  value = value.substr(0, value.find_first_of("\r\n"));
  keywords_.push_back(token.substr(0, equals));
  values_.push_back(value);
  used_.push_back(false);
  return WUB_Success;
}

const char* WUB_Parameters::locateParameter(const char* name) {
  if (name == nullptr) return nullptr;
  if (xml_) {
    const char* value = nullptr;
    if (xml_->getStringValue(name, &value, nullptr) != WUB_Success) return nullptr;
    const char* spaced = nullptr;
    if (spaced_ && namesAFile(name) &&
        spaced_->getStringValue(name, &spaced, nullptr) == WUB_Success)
      return keptBlanks(spaced, value);
    return value;
  }
  for (size_t i = 0; i < keywords_.size(); ++i) {
    if (keywords_[i] == name) {
      used_[i] = true;
      return values_[i].c_str();
    }
  }
  return nullptr;
}

WUB_Status WUB_Parameters::locateParameterList(const char* name) {
  return xml_ ? xml_->getArray(name) : WUB_Success;
}

const char* WUB_Parameters::locateParameterListValue() {
  const char* value = nullptr;
  if (xml_ && xml_->getArrayValue(&value) == WUB_Success) return value;
  return nullptr;
}

WUB_Status WUB_Parameters::locateYesOrNoParameter(const char* name, WUB_Status dflt) {
  return validateYesOrNo(locateParameter(name), dflt);
}

size_t WUB_Parameters::countKeyword(const char* name) const {
  size_t count = 0;
  for (const std::string& keyword : keywords_) count += name != nullptr && keyword == name;
  return count;
}

std::vector<std::string> WUB_Parameters::stackParameters(const char* name, int32_t* count) const {
  std::vector<std::string> stack;
  size_t wanted = *count <= 0 ? SIZE_MAX : static_cast<size_t>(*count);
  for (size_t i = 0; i < keywords_.size() && stack.size() < wanted; ++i) {
    if (name != nullptr && keywords_[i] == name) stack.push_back(values_[i]);
  }
  *count = static_cast<int32_t>(stack.size());
  return stack;
}

const char* WUB_Parameters::keptBlanks(const char* spaced, const char* trimmed) {
  if (spaced == nullptr || trimmed == nullptr) return trimmed;
  const std::string_view text(spaced);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return trimmed;
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1) == trimmed ? spaced : trimmed;
}

WUB_Status WUB_Parameters::validateYesOrNo(const char* text, WUB_Status dflt) {
  if (text == nullptr) return dflt;
  if (osl::asciiCaseCompare(text, "YES") == 0) return WUB_ValueYes;
  if (osl::asciiCaseCompare(text, "NO") == 0) return WUB_ValueNo;
  return WUB_ParameterNotYesOrNo;
}

WUB_Status WUB_Parameters::validateNumeric(const char* text, uint32_t* number) {
  if (text == nullptr) return WUB_ParameterValueMissing;
  uint64_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!osl::isAsciiDigit(static_cast<unsigned char>(*p))) return WUB_ParameterNotNumeric;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // A number past 32 bits is not one the request can mean.
    if (value > UINT32_MAX) return WUB_ParameterNotNumeric;
  }
  if (number != nullptr) *number = static_cast<uint32_t>(value);
  return WUB_Success;
}

WUB_Status WUB_Parameters::validateHex(const char* text) {
  if (text == nullptr) return WUB_ParameterValueMissing;
  size_t length = std::strlen(text);
  if (length % 2 != 0) return WUB_InvalidParameterValue;
  for (size_t i = 0; i < length; ++i) {
    if (hexValue(text[i]) < 0) return WUB_ParameterNotHex;
  }
  return WUB_Success;
}

WUB_Status WUB_Parameters::validateTransferMode(const char* text, uint32_t* flags) {
  if (text == nullptr) return WUB_Success;
  if (osl::asciiCaseCompare(text, "Text") == 0) {
    consoleMessage("Text Mode Enabled\n");
    *flags |= 0x40000000;
    return WUB_Success;
  }
  return osl::asciiCaseCompare(text, "Binary") == 0 ? WUB_Success : WUB_InvalidParameterValue;
}

WUB_Status WUB_Parameters::validateDelimiter(const char* text, const char* format,
                                             std::string* bytes) {
  const char* kind = format != nullptr ? format : "Text";
  bytes->clear();
  if (osl::asciiCaseCompare(kind, "Text") == 0) {
    if (text == nullptr) return WUB_Success;
    std::string value = text;
    replaceAll(value, "\\n", '\n');
    replaceAll(value, "\\r", '\r');
    replaceAll(value, "\\t", '\t');
    replaceAll(value, "\\0", '\0');
    *bytes = value;
    return WUB_Success;
  }
  if (osl::asciiCaseCompare(kind, "Binary") != 0) return WUB_InvalidDelimiterFormat;
  if (text == nullptr || std::strlen(text) < 2) return WUB_InvalidDelimiterSpec;
  const char* hex;
  if (text[0] == 'x' || text[0] == 'X') {
    hex = text + 1;
  } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = text + 2;
  } else {
    return WUB_InvalidDelimiterSpec;
  }
  if (validateHex(hex) != WUB_Success) return WUB_InvalidDelimiterSpec;
  for (const char* p = hex; *p != '\0'; p += 2) {
    bytes->push_back(static_cast<char>(hexValue(p[0]) * 16 + hexValue(p[1])));
  }
  return WUB_Success;
}

int WUB_Parameters::validatePlatform(const char* text) {
  if (text == nullptr) return 0;
  const char* names[] = {"NT", "Unix", "MVS", "AS/400"};
  for (int i = 0; i < 4; ++i) {
    if (osl::asciiCaseCompare(text, names[i]) == 0) return i + 1;
  }
  return 0;
}
