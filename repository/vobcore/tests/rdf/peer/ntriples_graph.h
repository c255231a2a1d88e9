// N-Triples text as a comparable graph: blank nodes are named by what
// hangs below them, so two parsers' labels never matter.
#pragma once

#include <string>
#include <vector>

namespace rdfpeer {

struct Triple {
  std::string subject;
  std::string predicate;
  std::string object;  // "<iri>", "_:label" or a literal in canonical escapes
};

// Reads N-Triples lines; a line that is not a triple gives a false result
// and the line in *bad.
bool parseNTriples(const std::string& text, std::vector<Triple>& triples, std::string* bad);

// A literal's lexical form in the escapes parseNTriples gives back.
std::string literalTerm(const std::string& utf8);

// One line per root (a subject no triple names as object), each blank node
// written out as the sorted list of its arcs; sorted, duplicates kept.
std::string canonicalGraph(const std::vector<Triple>& triples);

}  // namespace rdfpeer
