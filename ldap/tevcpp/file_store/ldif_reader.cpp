#include "file_store/ldif_reader.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

#include "file_store/ldif_values.h"
#include "tagged_memory.h"
#include "tevcpp/attribute.h"
#include "tevcpp/entry.h"
#include "tevcpp_objects.h"

namespace {

constexpr const char* kEndMarker = "++EOF++";

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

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

bool LdifReader::readPhysicalLine(std::string& line) {
  if (hasLookahead_) {
    line.swap(lookahead_);
    hasLookahead_ = false;
    return true;
  }
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool LdifReader::nextLogicalLine(std::string& line) {
  if (!readPhysicalLine(line)) return false;
  std::string following;
  while (readPhysicalLine(following)) {
    if (following.size() >= 2 && isSpace(following[0])) {
      line.append(following, 1, std::string::npos);
      continue;
    }
    lookahead_.swap(following);
    hasLookahead_ = true;
    break;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // A last line holding the end marker is the end of the input.
  if (line == kEndMarker && !hasLookahead_) return false;
  return true;
}

void LdifReader::addAttributeLine(DEntry* entry, const std::string& line) {
  const std::size_t colon = line.find(':');
  const std::string name = line.substr(0, colon);
  std::string value;
  if (colon + 1 < line.size() && line[colon + 1] == ':') {
    value = "::" + line.substr(colon + 2);
  } else if (colon + 1 < line.size() && line[colon + 1] == '<') {
    // A value named by a URL would read a file or URL the data names.
    std::fprintf(stderr, "WARNING: URL value of \"%s\" in entry \"%s\" ignored\n", name.c_str(),
                 entry->getDN());
    return;
  } else {
    value = skipLeadingSpace(line, colon + 1);
  }
  Attribute* attribute = entry->getAttribute(name.c_str());
  if (attribute == nullptr) {
    attribute = TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, name.c_str());
    entry->addAttribute(attribute);
  }
  attribute->addValue(value.c_str());
}

DEntry* LdifReader::nextRecord() {
  std::string line;
  for (;;) {
    if (!nextLogicalLine(line)) return nullptr;
    if (line.size() >= 3 && strncasecmp(line.c_str(), "dn:", 3) == 0) break;
  }
  char* normal = normalizeDn(dnOf(line).c_str());
  DEntry* entry = TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, normal);
  freeTagged(normal);
  while (nextLogicalLine(line) && !line.empty()) {
    if (line[0] == '#' || line.find(':') == std::string::npos) continue;
    addAttributeLine(entry, line);
  }
  LdifValues::decodeBase64Values(entry);
  return entry;
}
