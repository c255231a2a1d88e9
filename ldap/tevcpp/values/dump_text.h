// Pieces of the text dump that every ToString writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dump {

// "<indent>Name {\n"
std::string header(int indent, std::string_view className);
// "<indent>}\n"
std::string footer(int indent);
// "<indent>name: value\n", "NULL" for a missing value.
std::string field(int indent, std::string_view name, const char* value);
std::string field(int indent, std::string_view name, std::string_view value);
std::string number(int indent, std::string_view name, int64_t value);
std::string flag(int indent, std::string_view name, bool value);
// "<indent>name: \n" and the object's own dump, or "<indent>name: NULL\n".
std::string nested(int indent, std::string_view name, const std::string* objectDump);
// "<indent><type, value>\n"
std::string compactItem(int indent, std::string_view typeName, std::string_view value);
// The values of a holder: in the compact form its own items at indent + 2,
// else nested under "values" at indent + 2 with its dump at indent + 4.
using Dumper = std::function<std::string(int indent, bool compact)>;
std::string values(int indent, bool compact, bool present, const Dumper& dumpValues);
// A holder of a list: in the compact form at a nonzero indent only the
// list; otherwise the header, the values and the footer.
std::string listHolder(int indent, bool compact, std::string_view className, bool present,
                       const Dumper& dumpValues);
// The dump as a library text for the caller.
char* toText(const std::string& text);

}  // namespace dump
