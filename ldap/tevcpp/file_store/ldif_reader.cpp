#include "file_store/ldif_reader.h"

#include <cctype>

#include "file_store/ldif_values.h"
#include "oslayer/ascii_text.h"

namespace {

bool isSpace(char c) { return osl::isAsciiSpace(static_cast<unsigned char>(c)) != 0; }

std::string skipLeadingSpace(const std::string& text, std::size_t from) {
  while (from < text.size() && isSpace(text[from])) ++from;
  return text.substr(from);
}

// The DN of a "dn:" line; a "dn::" line is Base64, as the writer makes it
// for DNs that need it.
std::string dnOf(const std::string& line) {
  if (line.size() > 3 && line[3] == ':') {
    std::string decoded;
    if (LdifValues::decodeBase64(std::string_view(line).substr(4), decoded) &&
        decoded.find('\0') == std::string::npos)
      return decoded;
  }
  return skipLeadingSpace(line, 3);
}

}  // namespace

// Any white space continues a line, but a lone one stands alone; trailing
// blanks come off. A last line "++EOF++" needs nothing: it has no colon.
ldapcore::LdifReadRules LdifReader::rules() {
  ldapcore::LdifReadRules rules;
  rules.loneBlankContinues = false;
  rules.trimTrailingBlanks = true;
  return rules;
}

LdifReader::LdifReader(std::FILE* in) : lines_(in, rules()) {}

void LdifReader::addAttributeLine(LdifRecord& record, const std::string& line) {
  const std::size_t colon = line.find(':');
  const std::string name = line.substr(0, colon);
  std::string value;
  if (colon + 1 < line.size() && line[colon + 1] == ':') {
    value = "::" + line.substr(colon + 2);
  } else if (colon + 1 < line.size() && line[colon + 1] == '<') {
    // A value named by a URL would read a file or URL the data names.
    std::fprintf(stderr, "WARNING: URL value of \"%s\" in entry \"%s\" ignored\n", name.c_str(),
                 record.dn.c_str());
    return;
  } else {
    value = skipLeadingSpace(line, colon + 1);
  }
  // Lines of one name add values to one attribute, in the order of its
  // first line.
  for (FFAttributeValues& attribute : record.attributes)
    if (osl::asciiCaseCompare(attribute.name.c_str(), name.c_str()) == 0) {
      attribute.values.push_back({std::move(value), false});
      return;
    }
  FFAttributeValues& attribute = record.attributes.emplace_back();
  attribute.name = name;
  attribute.values.push_back({std::move(value), false});
}

// A value written as "::" and Base64 is held decoded: as text, or as a
// binary value when the bytes hold a zero byte, so that their length is
// kept. A value that does not parse stays as written.
void LdifReader::decodeBase64Values(LdifRecord& record) {
  std::string bytes;
  for (FFAttributeValues& attribute : record.attributes)
    for (FFAttributeValues::Value& value : attribute.values) {
      if (value.bytes.compare(0, 2, "::") != 0 ||
          !LdifValues::decodeBase64(std::string_view(value.bytes).substr(2), bytes))
        continue;
      value.binary = bytes.find('\0') != std::string::npos;
      value.bytes.swap(bytes);
    }
}

// A "dn:" line opens a record; the lines of a block before it are ignored.
ldapcore::LdifReadStatus LdifReader::nextRecord(LdifRecord& record) {
  for (;;) {
    const ldapcore::LdifReadStatus status = lines_.next(block_);
    if (status != ldapcore::LdifReadStatus::kRecord) return status;
    auto line = block_.lines.begin();
    while (line != block_.lines.end() && osl::asciiCaseCompareN(line->c_str(), "dn:", 3) != 0)
      ++line;
    if (line == block_.lines.end()) continue;
    record.dn = dnOf(*line);
    record.attributes.clear();
    while (++line != block_.lines.end())
      if (line->find(':') != std::string::npos) addAttributeLine(record, *line);
    decodeBase64Values(record);
    return status;
  }
}
