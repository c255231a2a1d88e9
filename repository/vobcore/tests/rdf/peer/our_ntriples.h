// Our reader's model as N-Triples: every resource a blank node, every name
// the IRI of its schema (rapper_peer.h) and local name.
#pragma once

#include <memory>
#include <string>

class Rdf;

namespace rdfpeer {

// Reads a definition as the object factory does (trimming parse, the
// empty prefix for the module schema S, the prefix x for schema X).
std::unique_ptr<Rdf> readOurs(const std::string& definition);

std::string toNTriples(const Rdf& rdf);

}  // namespace rdfpeer
