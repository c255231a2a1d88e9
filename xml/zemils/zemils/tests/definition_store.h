// Stores definitions of the repository for the inline services' tests:
// a namespace, record formats, XML document definitions and maps, by their
// full identifier texts (":ns:name").
#pragma once

#include <string>

class VobStanzaDir;

namespace ils_test {

void storeNamespace(VobStanzaDir& dir, const std::u16string& nameSpace);
// A format of the definition text ("<String width=\"4\"/>", a group ...).
void storeFormat(VobStanzaDir& dir, const std::u16string& id, const std::u16string& definition);
// An XML document definition whose root element is docName.
void storeXmlDocument(VobStanzaDir& dir, const std::u16string& id, const char16_t* docName);
// An implicit map between two stored formats.
void storeMap(VobStanzaDir& dir, const std::u16string& id, const std::u16string& source,
              const std::u16string& target, bool userMap = false);

}  // namespace ils_test
