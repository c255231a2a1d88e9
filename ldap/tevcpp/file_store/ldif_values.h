// Values the LDIF file store holds in Base64 form ("::" followed by the
// encoding) and their decoding.
#pragma once

#include <string>
#include <string_view>

class Attribute;
class DEntry;

class LdifValues {
 public:
  // The bytes of an LDIF Base64 text (what follows "::"); false when it
  // does not parse.
  static bool decodeBase64(std::string_view encoded, std::string& bytes);
  // Replaces every text value of entry that begins with "::" and parses as
  // Base64 by its decoded bytes: a text, or a binary value when they hold a
  // zero byte, so that their length is kept.
  static void decodeBase64Values(DEntry* entry);
};
