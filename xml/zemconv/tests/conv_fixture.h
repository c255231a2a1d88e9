// The stored definitions the conversion tests run: an LDIF file directory
// with namespace ":conv" (named by PYLDIR before the first repository use)
// holding record formats of text fields and the maps between them.
#pragma once
#include <string>
#include <vector>

#include "vobcore/id.h"

class VobStanzaDir;
class VobError;
class ZemMap;

namespace conv_test {

struct StoredMap {
  const char16_t* name;
  const char16_t* source;
  const char16_t* target;
  std::vector<std::u16string> actions;
  const char* version;
  bool user = false;  // picked only when named
};

// The formats and maps every test sees.
const std::vector<StoredMap>& storedMaps();
// Stores the formats and maps into a directory.
void storeDefinitions(VobStanzaDir& dir);
// Stores further formats (docName: the root of an XML document definition)
// and maps of namespace ":conv" (before the first repository use of a test
// program).
void storeFormat(VobStanzaDir& dir, const char16_t* name, const char16_t* text,
                 const char16_t* docName = nullptr);
void storeMaps(VobStanzaDir& dir, const std::vector<StoredMap>& maps);
// The file URL of this process's directory, made on first use.
const std::string& directoryUrl();
VobId mapId(const char16_t* name);
VobId formatId(const char16_t* name);
// An error's message without the header line of its code.
std::string messageOf(const VobError& error);
// zemConvert of the text through the map with the process's cache: the
// output, or "error <code>: <message>"; the target format's identifier
// goes to `target` when given (tests/convert_text.cpp: only for test
// programs that link the engine).
std::string convertText(const char16_t* map, std::string text, bool check = false,
                        const char* format = nullptr, VobId* target = nullptr);
// convertText with the flat roads on or off, and the compiled map of the
// process's cache, held to the end of the program (tests/convert_text.cpp).
std::string roadOutput(const char16_t* map, const std::string& text, bool flat);
const ZemMap& compiled(const char16_t* name);

}  // namespace conv_test
