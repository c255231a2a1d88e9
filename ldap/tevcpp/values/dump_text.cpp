/*
 * Assembles the indented text dumps from small string pieces, which end in a line break and so can
 * simply be joined. The holder functions choose between the compact and the full layout and call
 * back for the contents.
 */
#include "values/dump_text.h"

#include "values/tagged_memory.h"

namespace dump {

namespace {
std::string blanks(int indent) {
  // A negative indent counts as 0, as it would otherwise become a huge size.
  return std::string(indent > 0 ? static_cast<std::size_t>(indent) : 0, ' ');
}
}  // namespace

std::string header(int indent, std::string_view className) {
  return blanks(indent) + std::string(className) + " {\n";
}

std::string footer(int indent) { return blanks(indent) + "}\n"; }

std::string field(int indent, std::string_view name, const char* value) {
  // The explicit string_view selects the other overload; a plain const char* would call this one
  // again without end.
  return field(indent, name, std::string_view(value != nullptr ? value : "NULL"));
}

std::string field(int indent, std::string_view name, std::string_view value) {
  return blanks(indent) + std::string(name) + ": " + std::string(value) + "\n";
}

std::string number(int indent, std::string_view name, int64_t value) {
  return field(indent, name, std::string_view(std::to_string(value)));
}

std::string flag(int indent, std::string_view name, bool value) {
  return field(indent, name, std::string_view(value ? "TRUE" : "FALSE"));
}

std::string nested(int indent, std::string_view name, const std::string* objectDump) {
  if (objectDump == nullptr) return field(indent, name, static_cast<const char*>(nullptr));
  return blanks(indent) + std::string(name) + ": \n" + *objectDump;
}

std::string compactItem(int indent, std::string_view typeName, std::string_view value) {
  return blanks(indent) + "<" + std::string(typeName) + ", " + std::string(value) + ">\n";
}

std::string values(int indent, bool compact, bool present, const Dumper& dumpValues) {
  // The callback runs only when present is true, so it may dereference the holder's pointer
  // unchecked.
  if (compact) return present ? dumpValues(indent + 2, true) : std::string();
  if (!present) return nested(indent + 2, "values", nullptr);
  const std::string text = dumpValues(indent + 4, false);
  return nested(indent + 2, "values", &text);
}

std::string listHolder(int indent, bool compact, std::string_view className, bool present,
                       const Dumper& dumpValues) {
  // Nested compact lists pass the indent on unchanged. At indent 0 the frame is written and the
  // list is called with 2, where DList leaves out its own braces.
  if (compact && indent != 0) return present ? dumpValues(indent, true) : std::string();
  return header(indent, className) + values(indent, compact, present, dumpValues) + footer(indent);
}

char* toText(const std::string& text) { return strdupTagged(text.c_str(), text.size()); }

}  // namespace dump
