#include "exchange/xml_tree.h"

#include <expat.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace hoz {
namespace {

struct Builder {
  XML_Parser parser = nullptr;
  XmlTree tree;
  XmlElement* current = nullptr;
  size_t elements = 0;
  size_t depth = 0;
  bool outOfMemory = false;

  bool failed() const { return outOfMemory || !tree.error.empty(); }
  void stop(std::string note) {
    if (!failed()) tree.error = std::move(note);
    XML_StopParser(parser, XML_FALSE);
  }
  void noMemory() {
    outOfMemory = true;
    XML_StopParser(parser, XML_FALSE);
  }
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& b = *static_cast<Builder*>(data);
  if (b.failed()) return;
  size_t count = 0;
  while (attributes[count]) ++count;
  if (count / 2 > kMaxXmlAttributes) return b.stop("Too many attributes.");
  if (b.elements >= kMaxXmlElements) return b.stop("Too many elements.");
  if (b.depth >= kMaxXmlDepth) return b.stop("Elements nested too deep.");
  try {
    auto element = std::make_unique<XmlElement>();
    element->name = name;
    element->parent = b.current;
    XmlElement* made = element.get();
    if (!b.current)
      b.tree.root = std::move(element);
    else
      b.current->children.push_back(std::move(element));
    b.current = made;
    ++b.elements;
    ++b.depth;
  } catch (const std::bad_alloc&) {
    b.noMemory();
  }
}

void XMLCALL endElement(void* data, const XML_Char*) {
  auto& b = *static_cast<Builder*>(data);
  if (b.failed() || !b.current) return;
  b.current = b.current->parent;
  --b.depth;
}

void XMLCALL characters(void* data, const XML_Char* chunk, int length) {
  auto& b = *static_cast<Builder*>(data);
  if (b.failed() || !b.current || length <= 0) return;
  size_t end = strnlen(chunk, static_cast<size_t>(length));
  size_t begin = 0;
  while (begin < end && isBlank(chunk[begin])) ++begin;
  while (end > begin && isBlank(chunk[end - 1])) --end;
  if (begin == end) return;
  if (end - begin >= kMaxXmlChunk)
    return b.stop("'" + b.current->name + "': Elements' data are too long to fit internal buffer.");
  try {
    b.current->text.append(chunk + begin, end - begin);
  } catch (const std::bad_alloc&) {
    b.noMemory();
  }
}

// Entities could only be declared inside one; none is wanted.
void XMLCALL startDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<Builder*>(data)->stop("Document type declarations are not accepted.");
}

}  // namespace

XmlTree ParseXmlTree(const char* text, size_t length) {
  Builder b;
  if (length > static_cast<size_t>(INT32_MAX)) {
    b.tree.error = "XML text too long.";
    return std::move(b.tree);
  }
  b.parser = XML_ParserCreate(nullptr);
  if (!b.parser) {
    b.tree.error = "Out of memory";
    return std::move(b.tree);
  }
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, startElement, endElement);
  XML_SetCharacterDataHandler(b.parser, characters);
  XML_SetStartDoctypeDeclHandler(b.parser, startDoctype);
  XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  const XML_Status status = XML_Parse(b.parser, text, static_cast<int>(length), XML_TRUE);
  if (b.outOfMemory) {
    b.tree.error = "Out of memory";
  } else if (status != XML_STATUS_OK && b.tree.error.empty()) {
    char note[256];
    std::snprintf(note, sizeof note, "'%s' at line %d.",
                  XML_ErrorString(XML_GetErrorCode(b.parser)),
                  static_cast<int>(XML_GetCurrentLineNumber(b.parser)));
    b.tree.error = note;
    b.tree.parserError = true;
  }
  XML_ParserFree(b.parser);
  if (!b.tree.error.empty()) b.tree.root.reset();
  return std::move(b.tree);
}

const XmlElement* FindXmlElement(const XmlElement* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  for (const auto& child : root->children)
    if (const XmlElement* found = FindXmlElement(child.get(), name)) return found;
  return nullptr;
}

}  // namespace hoz
