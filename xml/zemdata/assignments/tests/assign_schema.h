// The schema of the assignment tests, loaded through the schema model, and
// the definitions of its declarations.
#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "schema/tests/grammar_schema.h"
#include "zemdata/definition.h"
#include "zemdata/xml_name.h"

class AssignSchema {
 public:
  AssignSchema() : schema_(GrammarSchema::Kind::Xsd, read("assign.xsd")) {}

  ZemSchElementDecl& element(const char16_t* name) {
    const xercesc::XMLElementDecl* parsed = schema_.parserElement(name);
    if (!parsed) throw std::runtime_error("no element in the test schema");
    return *ZemSchElementDecl::create(&schema_, *parsed);
  }
  // The definition of the global element.
  ZemRef<ZemDcDefinition> global(const char16_t* name, bool namespaces = false) {
    return ZemDcDefinition::get(element(name), namespaces, false);
  }
  // The definition of a child of a definition, by its lookup.
  static ZemRef<ZemDcDefinition> child(const ZemRef<ZemDcDefinition>& parent, const char* name) {
    VobRc rc;
    uint32_t index = 0;
    zemauto_ptr<ZemDcXmlId> id;
    ZemRef<ZemDcDefinition> found = parent->getFieldDef(rc, VobUniString(name), index, id, 0);
    if (rc.isError() || !found) throw std::runtime_error(std::string("no child ") + name);
    return found;
  }

  static std::string read(const char* file) {
    std::string path = VELA_TEST_DATA_DIR "/assignments/tests/data/";
    path += file;
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  GrammarSchema schema_;
};
