#include "vobmf/mf_factory.h"

#include <iterator>

#include "vobutil/pool_ctrl.h"

namespace {

const RdfSchemaElement kElements[] = {
    {"String", 0},
    {"Number", 1},
    {"Group", 2},
    {"Map", 3},
    {"XmlDocument", 4},
    {"XmlEntity", 5},
    {"Variant", 6},
    {"DateTime", 7},
    {"Binary", 8},
    {"FunctionLibrary", 9},
    {"XmlSchema", 10},
    {"tag", 11},
    {"suffix", 12},
    {"restriction", 13},
    {"type", 14},
    {"value", 15},
    {"definition", 16},
    {"min", 17},
    {"max", 18},
    {"predicate", 19},
    {"name", 20},
    {"description", 21},
    {"encoding", 22},
    {"options", 23},
    {"byteOrder", 24},
    {"codepage", 25},
    {"delimiter", 26},
    {"position", 27},
    {"charset", 28},
    {"alignment", 29},
    {"order", 30},
    {"occurs", 31},
    {"item", 32},
    {"items", 33},
    {"format", 34},
    {"presentation", 35},
    {"prefix", 36},
    {"length", 37},
    {"defaultValue", 38},
    {"pad", 39},
    {"justify", 40},
    {"width", 41},
    {"escape", 42},
    {"pattern", 43},
    {"groupSeparator", 44},
    {"decimalPoint", 45},
    {"decimalPointLocation", 46},
    {"numberOfDigits", 47},
    {"blankWhenZero", 48},
    {"signPosition", 49},
    {"cutOffYear", 50},
    {"maxLineLength", 51},
    {"dtdType", 52},
    {"internalDtd", 53},
    {"externalDtd", 54},
    {"validate", 55},
    {"docName", 56},
    {"publicId", 57},
    {"systemId", 58},
    {"formatMargins", 59},
    {"action", 60},
    {"actions", 61},
    {"source", 62},
    {"target", 63},
    {"namespaceUri", 64},
    {"namespacePrefix", 65},
    {"handleNamespaces", 66},
    {"useXmlSchemaTypes", 67},
    {"xmlSchema", 68},
    {"additionalXmlSchema", 69},
    {"writeSchemaLocation", 70},
    {"preserveXmlSpaces", 71},
    {"uri", 72},
    {"document", 73},
    {"function", 74},
    {"argCount", 75},
    {"arg", 76},
    {"resultType", 77},
};
static_assert(std::size(kElements) == VobMfFactory::LAST_CODE + 1);

}  // namespace

const RdfSchema& VobMfFactory::schema() {
  static VobPoolCtrl ctrl;
  static VobPoolCtrlList list;
  static VobMutex* const mutex = new VobMutex;
  return vobPoolGet<RdfSchema>(ctrl, *mutex, list, [] {
    auto* made = new RdfSchema("mf");
    made->addElements(kElements, std::size(kElements));
    return made;
  });
}

RdfId VobMfFactory::getId(int32_t code) { return schema().getId(static_cast<uint32_t>(code)); }

int32_t VobMfFactory::getCode(const RdfId& id) {
  const uint32_t code = schema().getCode(id);
  return code == RdfSchema::kNoCode ? -1 : static_cast<int32_t>(code);
}
