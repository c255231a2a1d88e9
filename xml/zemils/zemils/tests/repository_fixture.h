// The stored definitions the decision cache's tests decide over: an LDIF
// file directory (named by PYLDIR before the first repository use) whose
// default namespace ":ils" holds record formats A, B, F, M, U and X, the
// XML document definition "orderdoc" (root ORDER), and maps F->A, U->A
// (one ordinary, two user maps) and M->A (two ordinary maps).
#pragma once

#include <string>

class VobStanzaDir;

namespace ils_test {

// Stores the namespace, formats and maps into a directory.
void storeDefinitions(VobStanzaDir& dir);

// Makes the directory once per process and points PYLDIR at it.
const std::string& repositoryUrl();

}  // namespace ils_test
