// Code pages an imported definition names that no record can be converted in.
#pragma once

class VobStanza;

namespace vobtool {

// Prints a "WARNING: " line for each code page name of the definition's
// record formats that the national-language service's catalog does not
// know, or knows as a multibyte page, which the record engine refuses: the
// definition is stored as it stands, but every conversion of its records
// would be refused. The catalog is built into the service, so the answer is
// the same on every machine.
void warnOfUnusableCodepages(const VobStanza& stanza);

}  // namespace vobtool
