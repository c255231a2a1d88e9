// The fields of a format as the field list gathers them, before they
// become the caller's records: record formats through their groups, XML
// documents through the schema model of their definition. Walks are
// bounded in depth and in the number of fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VobGroupDef;
class VobXmlDocDef;

namespace zemspi {

struct FieldItem {
  std::u16string path;
  int32_t kind;
  int32_t minOccurs;
  int32_t maxOccurs;  // -1: unbounded
};

using FieldItems = std::vector<FieldItem>;

constexpr size_t kMaxFields = 100000;
constexpr size_t kMaxFieldDepth = 256;

// The string, binary, number and date-time items below the group, depth
// first, as paths "A.B.C"; groups give no field, variants and XML
// documents are left out with everything below them.
void addGroupFields(const VobGroupDef& group, FieldItems& items);
// The attributes ("@name") and leaf elements of the document's root
// element, every field of kind string; a declaration met again inside its
// own expansion is cut there.
void addXmlDocFields(const VobXmlDocDef& def, FieldItems& items);

// Raises the field list's error for a walk past its bounds.
[[noreturn]] void tooManyFields(const char* function);
// Appends the item, raising past kMaxFields.
void addField(FieldItems& items, FieldItem item);

}  // namespace zemspi
