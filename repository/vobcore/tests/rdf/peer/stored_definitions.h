// Definition texts the repository already holds: the reader's fuzz corpus,
// the test directory's LDIF entries and the sample export file.
#pragma once

#include <string>
#include <vector>

namespace rdfpeer {

struct StoredDefinition {
  std::string name;  // file and entry
  std::string text;
};

// Every file of a folder, one definition each.
std::vector<StoredDefinition> definitionsInFolder(const std::string& folder);

// The "definition" values of an LDIF file (plain or base64, folded lines).
std::vector<StoredDefinition> definitionsInLdif(const std::string& path);

// The definition elements of an export file whose names are listed.
std::vector<StoredDefinition> definitionsInExport(const std::string& path,
                                                  const std::vector<std::string>& types);

}  // namespace rdfpeer
