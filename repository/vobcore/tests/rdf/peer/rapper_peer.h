// The outside RDF/XML parser: rapper, run as a process on a file.
#pragma once

#include <string>

namespace rdfpeer {

struct PeerRun {
  bool accepted = false;  // exit code 0 (or 2: warnings only)
  std::string ntriples;   // standard output
  std::string messages;   // standard error
};

// Parses rdfxml with `rapper -i rdfxml -o ntriples` against a fixed base URI.
PeerRun runRapper(const std::string& rdfxml);

// The repository's dialect as namespace-aware RDF/XML: the unprefixed and
// the registered prefixes bound by declarations on the root element, and
// unprefixed attributes (which XML namespaces leave in no namespace) given
// the prefix that names the default vocabulary. Text is kept byte for byte.
std::string declareForPeer(const std::string& definition);

// The IRI the peer reading gives a name of the schema.
std::string schemaIri(const std::string& schema);

}  // namespace rdfpeer
