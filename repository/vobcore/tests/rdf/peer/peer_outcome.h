// One definition read by our reader and by rapper, and how the two compare.
#pragma once

#include <string>

namespace rdfpeer {

enum class Verdict { SAME, DIFFERS, OURS_REFUSE, PEER_REFUSE, BOTH_REFUSE };

const char* verdictName(Verdict verdict);

struct Outcome {
  Verdict verdict;
  std::string ours;     // canonical graph, or our error text
  std::string peer;     // canonical graph, or rapper's messages
  std::string written;  // what our writer makes of our reading
  std::string writerError;
};

// Reads definition with both parsers; with write, also writes our reading
// back through the RDF/XML writer into Outcome::written.
Outcome compare(const std::string& definition, bool write);

}  // namespace rdfpeer
