// Code pages an imported definition names that no converter knows.
#pragma once

class VobStanza;

namespace vobtool {

// Prints a "WARNING: " line for each code page name of the definition's
// record formats that the national-language service's catalog does not
// know: the definition is stored as it stands, but every conversion of its
// records would be refused. The catalog is built into the service, so the
// names it knows are the same on every machine.
void warnOfUnknownCodepages(const VobStanza& stanza);

}  // namespace vobtool
