// LDIF attribute lines through ldif_parse_line2.
#include "ldapcore/ldif_line.h"

// ldif.h needs FILE declared first.
#include <cstdio>

#include <lber.h>
#include <ldif.h>

#include <cctype>
#include <vector>
#include "oslayer/ascii_text.h"

namespace ldapcore {

namespace {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool isBase64Text(std::string_view text) {
  for (const char c : text)
    if (!osl::isAsciiAlnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
      return false;
  return true;
}

// The text after "name::", or npos when the line is not of that form.
std::size_t base64Start(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon + 1 >= line.size() || line[colon + 1] != ':')
    return std::string_view::npos;
  return colon + 2;
}

}  // namespace

LdifLineStatus parseLdifLine(char* line, LdifAttributeLine& out) {
  const std::string_view text(line);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return LdifLineStatus::kMalformed;
  if (colon + 1 < text.size() && text[colon + 1] == '<') return LdifLineStatus::kUrlValue;
  const std::size_t base64 = base64Start(text);
  if (base64 != std::string_view::npos) {
    const std::string_view encoded = trimBlanks(text.substr(base64));
    if (!isBase64Text(encoded)) return LdifLineStatus::kBadBase64;
    if (encoded.empty()) {
      out.name = ldifLineName(text);
      out.value.clear();
      return LdifLineStatus::kValue;
    }
  }
  berval type{}, value{};
  int freeValue = 0;
  if (ldif_parse_line2(line, &type, &value, &freeValue) != 0)
    return base64 != std::string_view::npos ? LdifLineStatus::kBadBase64
                                            : LdifLineStatus::kMalformed;
  out.name.assign(type.bv_val != nullptr ? type.bv_val : "", type.bv_len);
  out.value.assign(value.bv_val != nullptr ? value.bv_val : "", value.bv_len);
  if (freeValue) ber_memfree(value.bv_val);
  return LdifLineStatus::kValue;
}

bool decodeLdifBase64(std::string_view encoded, std::string& bytes) {
  encoded = trimBlanks(encoded);
  if (!isBase64Text(encoded)) return false;
  if (encoded.empty()) {
    bytes.clear();
    return true;
  }
  // The routines need an attribute type and edit the line in place.
  std::vector<char> line{'v', ':', ':'};
  line.insert(line.end(), encoded.begin(), encoded.end());
  line.push_back('\0');
  LdifAttributeLine parsed;
  if (parseLdifLine(line.data(), parsed) != LdifLineStatus::kValue) return false;
  bytes.swap(parsed.value);
  return true;
}

std::string ldifLineName(std::string_view line) {
  const std::size_t colon = line.find(':');
  std::string name(line.substr(0, colon == std::string_view::npos ? 0 : colon));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  return name;
}

}  // namespace ldapcore
