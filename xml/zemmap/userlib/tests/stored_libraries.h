// The user function libraries of the tests as the repository knows them:
// definitions in the conversion tests' namespace ":conv" and in the root,
// stored into the same LDIF directory, and the libraries' test counters.
#pragma once

namespace ufl_test {

// Stores the definitions once per process (after the conversion fixture).
void storeLibraries();
// Init and Eval calls counted by the main test library "ufltest".
int initCount();
int evalCount();
// Closes the message the main library's "uflDocument" handed back last.
void closeDocument();

}  // namespace ufl_test
