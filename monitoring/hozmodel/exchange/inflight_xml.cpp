#include "exchange/inflight_xml.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "agent/model_note.h"
#include "exchange/xml_fields.h"
#include "exchange/xml_tree.h"
#include "hozbase/record_types.h"
#include "hozbase/text_fields.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr size_t kTextLimit = 132;

uint32_t wordAt(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void putWordAt(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Length of the well-formed UTF-8 sequence at text[0], 0 when there is none
// or it is a character XML does not allow.
size_t utf8Length(const unsigned char* text, size_t left) {
  const unsigned char lead = text[0];
  if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
  size_t length = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (length > left) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (text[i] & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF) return 0;
  if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
  return length;
}

// The field's text up to its NUL (at most 132 bytes), as XML character data:
// "&", "<" and ">" as references, bytes no XML text may hold dropped.
void appendEscaped(std::string& out, const unsigned char* field) {
  const size_t length = strnlen(reinterpret_cast<const char*>(field), kTextLimit);
  for (size_t i = 0; i < length;) {
    const size_t step = utf8Length(field + i, length - i);
    if (step == 0) {
      ++i;
      continue;
    }
    switch (field[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out.append(reinterpret_cast<const char*>(field + i), step);
    }
    i += step;
  }
}

void appendField(std::string& out, const XmlField& field, const char* name,
                 const unsigned char* piece, uint32_t flag) {
  out += "  <";
  out += name;
  out += '>';
  switch (field.form) {
    case XmlForm::Number: {
      char number[16];
      const uint32_t value = field.piece == XmlPiece::Flag ? flag : wordAt(piece + field.offset);
      std::snprintf(number, sizeof number, "%" PRIu32, value);
      out += number;
      break;
    }
    case XmlForm::Text:
      appendEscaped(out, piece + field.offset);
      break;
    case XmlForm::Theme: {
      char hex[2 * kThemeIdBytes];
      HexTheme(hex, piece + field.offset);
      out.append(hex, sizeof hex);
      break;
    }
  }
  out += "</";
  out += name;
  out += ">\n";
}

std::string routeName(const XmlField& field, uint32_t route) {
  return field.name + std::to_string(route);
}

bool readNumber(std::string_view text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t total = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    total = total * 10 + static_cast<uint64_t>(c - '0');
  }
  if (total > UINT32_MAX) return false;
  value = static_cast<uint32_t>(total);
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void readTheme(std::string_view text, unsigned char* theme) {
  if (text.size() != 2 * kThemeIdBytes) return;
  unsigned char bytes[kThemeIdBytes];
  for (size_t i = 0; i < kThemeIdBytes; ++i) {
    const int high = hexDigit(text[2 * i]);
    const int low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return;
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }
  std::memcpy(theme, bytes, sizeof bytes);
}

// The direct children of "IF" by name, the first of each in document order.
class Children {
 public:
  explicit Children(const XmlElement& parent) {
    for (const auto& child : parent.children) byName.try_emplace(child->name, child.get());
  }
  const XmlElement* find(const std::string& name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string, const XmlElement*> byName;
};

void readField(const XmlField& field, const XmlElement* element, unsigned char* piece) {
  unsigned char* at = piece + field.offset;
  switch (field.form) {
    case XmlForm::Number: {
      uint32_t value = 0;
      if (element && readNumber(element->text, value)) putWordAt(at, value);
      break;
    }
    case XmlForm::Text: {
      std::memset(at, 0, kTextLimit + 1);
      if (!element) break;
      const size_t length = element->text.size() < kTextLimit ? element->text.size() : kTextLimit;
      std::memcpy(at, element->text.data(), length);
      break;
    }
    case XmlForm::Theme:
      if (element) readTheme(element->text, at);
      break;
  }
}

uint32_t numberOf(const Children& children, const char* name) {
  uint32_t value = 0;
  if (const XmlElement* element = children.find(name)) readNumber(element->text, value);
  return value;
}

void dumpText(const char* text, size_t length) {
  RAS1_DEFINE_FUNCTION(hozXmlDump_);
  if (traceWants(hozXmlDump_, RAS1_LEVEL_ERROR))
    RAS1_Dump(&hozXmlDump_, __LINE__, text, length, "XML Data");
}

// Fills the pieces from the children of "IF"; 0 when the workflow it names
// cannot be carried.
int fill(const XmlElement& document, unsigned char* record, unsigned char* extraImage,
         std::vector<unsigned char>& workflow) {
  const Children children(document);
  uint32_t version = 0;
  readField(RecordFields()[0], children.find("V"), record);
  version = wordAt(record);
  for (const XmlField& field : RecordFields()) {
    if (field.piece == XmlPiece::Flag || field.minVersion == 0 || field.minVersion > version)
      continue;
    readField(field, children.find(field.name),
              field.piece == XmlPiece::Extra ? extraImage : record);
  }
  if (version < 4 || numberOf(children, "SCP") == 0) return 1;
  unsigned char header[kWorkflowBytes] = {};
  for (const XmlField& field : HeaderFields()) readField(field, children.find(field.name), header);
  const uint32_t routes = wordAt(header + 4);
  if (routes > kMaxXmlRoutes) {
    HOZ_ERROR_NOTE("Workflow of %" PRIu32 " routes refused", routes);
    return 0;
  }
  workflow.assign(kWorkflowBytes + static_cast<size_t>(kRouteBytes) * routes, 0);
  std::memcpy(workflow.data(), header, sizeof header);
  for (uint32_t k = 0; k < routes; ++k) {
    unsigned char* route = workflow.data() + kWorkflowBytes + static_cast<size_t>(kRouteBytes) * k;
    for (const XmlField& field : RouteFields())
      readField(field, children.find(routeName(field, k)), route);
  }
  return 1;
}

void imageOf(const ExtraInflight& extra, unsigned char* image) {
  std::memcpy(image, extra.Node, kExtraTextBytes);
  std::memcpy(image + kExtraTextBytes, extra.Element, kExtraTextBytes);
  image[kExtraTextBytes - 1] = 0;
  image[2 * kExtraTextBytes - 1] = 0;
  putWordAt(image + 2 * kExtraTextBytes, extra.EnvironmentType);
}

}  // namespace

int Inflight2XML(std::span<const unsigned char> record, const ExtraInflight& extra,
                 std::span<const unsigned char> workflow, std::string& text) {
  text.clear();
  if (record.size() < kInflightRecordBytes) {
    HOZ_ERROR_NOTE("In-flight record of %zu bytes not written", record.size());
    return 0;
  }
  const bool withWorkflow = !workflow.empty();
  uint32_t routes = 0;
  if (withWorkflow) {
    if (workflow.size() < kWorkflowBytes) {
      HOZ_ERROR_NOTE("Workflow of %zu bytes not written", workflow.size());
      return 0;
    }
    const uint32_t counted = wordAt(workflow.data() + 4);
    const size_t room = (workflow.size() - kWorkflowBytes) / kRouteBytes;
    routes = counted < room ? counted : static_cast<uint32_t>(room);
    if (routes > kMaxXmlRoutes) {
      HOZ_ERROR_NOTE("Workflow of %" PRIu32 " routes not written", routes);
      return 0;
    }
  }
  unsigned char image[kExtraImageBytes];
  imageOf(extra, image);
  unsigned char header[kWorkflowBytes] = {};
  if (withWorkflow) {
    std::memcpy(header, workflow.data(), kWorkflowBytes);
    putWordAt(header + 4, routes);
  }
  try {
    text = "<?xml version=\"1.0\" ?>\n<IF>\n";
    for (const XmlField& field : RecordFields())
      appendField(text, field, field.name, field.piece == XmlPiece::Extra ? image : record.data(),
                  withWorkflow ? 1 : 0);
    if (withWorkflow) {
      for (const XmlField& field : HeaderFields()) appendField(text, field, field.name, header, 0);
      for (uint32_t k = 0; k < routes; ++k) {
        const unsigned char* route = workflow.data() + kWorkflowBytes + size_t{kRouteBytes} * k;
        for (const XmlField& field : RouteFields())
          appendField(text, field, routeName(field, k).c_str(), route, 0);
      }
    }
    text += "</IF>\n";
  } catch (const std::bad_alloc&) {
    text.clear();
    HOZ_ERROR_NOTE("Out of memory");
    return 0;
  }
  return 1;
}

int XML2Inflight(const char* text, size_t length, std::span<unsigned char> record,
                 ExtraInflight& extra, std::vector<unsigned char>& workflow) {
  workflow.clear();
  if (record.size() < kInflightRecordBytes) return 0;
  std::memset(record.data(), 0, kInflightRecordBytes);
  if (!text || length > kMaxInflightXmlBytes) {
    HOZ_ERROR_NOTE("XML text of %zu bytes refused", length);
    return 0;
  }
  try {
    const XmlTree tree = ParseXmlTree(text, length);
    if (!tree.error.empty()) {
      HOZ_ERROR_NOTE("%s", tree.error.c_str());
      if (tree.parserError) dumpText(text, length);
      return 0;
    }
    const XmlElement* document = FindXmlElement(tree.root.get(), "IF");
    if (!document) {
      HOZ_ERROR_NOTE("No 'IF' element found.");
      dumpText(text, length);
      return 0;
    }
    unsigned char image[kExtraImageBytes];
    imageOf(extra, image);
    if (!fill(*document, record.data(), image, workflow)) {
      std::memset(record.data(), 0, kInflightRecordBytes);
      workflow.clear();
      return 0;
    }
    std::memcpy(extra.Node, image, kExtraTextBytes);
    std::memcpy(extra.Element, image + kExtraTextBytes, kExtraTextBytes);
    extra.EnvironmentType = wordAt(image + 2 * kExtraTextBytes);
  } catch (const std::bad_alloc&) {
    std::memset(record.data(), 0, kInflightRecordBytes);
    workflow.clear();
    HOZ_ERROR_NOTE("Out of memory");
    return 0;
  }
  return 1;
}

}  // namespace hoz
