/*
 * Runs one definition through the repository's reader and through rapper and sorts the result into
 * a verdict. Both readings end as canonical graph text, so agreement is plain string equality. A
 * parser's error text takes the place of its graph, and rapper is run even when our reader has
 * refused.
 */
#include "peer_outcome.h"

#include <memory>
#include <vector>

#include "ntriples_graph.h"
#include "our_ntriples.h"
#include "rapper_peer.h"
#include "vobcore/rdf/model.h"
#include "vobcore/rdf/writer.h"
#include "vobutil/error.h"

namespace rdfpeer {
namespace {

bool canonical(const std::string& ntriples, std::string& out) {
  std::vector<Triple> triples;
  std::string bad;
  if (!parseNTriples(ntriples, triples, &bad)) {
    out = "unreadable N-Triples line: " + bad;
    return false;
  }
  out = canonicalGraph(triples);
  return true;
}

std::string writeBack(const Rdf& rdf) {
  // at(0) relies on compare, which calls this only for a model with exactly one resource.
  std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> doc(
      RdfWriter::createDocument(rdf.resources().at(0)),
      [](xercesc::DOMDocument* d) { d->release(); });
  return RdfWriter::makeDefinition(doc.get());
}

}  // namespace

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::SAME:
      return "same";
    case Verdict::DIFFERS:
      return "differs";
    case Verdict::OURS_REFUSE:
      return "ours refuse";
    case Verdict::PEER_REFUSE:
      return "rapper refuses";
    case Verdict::BOTH_REFUSE:
      return "both refuse";
  }
  return "?";
}

Outcome compare(const std::string& definition, bool write) {
  Outcome outcome{};
  bool oursOk = false;
  try {
    const std::unique_ptr<Rdf> rdf = readOurs(definition);
    // A model without exactly one resource counts as refused, with ours left empty.
    oursOk = rdf->resources().size() == 1 && canonical(toNTriples(*rdf), outcome.ours);
    if (oursOk && write) {
      // Caught here because the outer handler would replace ours with the writer's error while
      // oursOk stays true.
      try {
        outcome.written = writeBack(*rdf);
      } catch (const VobErrorFull& error) {
        outcome.writerError = error.what();
      }
    }
  } catch (const VobErrorFull& error) {
    outcome.ours =
        std::string("error ") + std::to_string(error.getReturnCode()) + ": " + error.what();
  }
  const PeerRun run = runRapper(declareForPeer(definition));
  // Output that rapper accepts but canonical can't read counts as a refusal by rapper, with the
  // offending line in peer.
  const bool peerOk = run.accepted && canonical(run.ntriples, outcome.peer);
  if (!run.accepted) outcome.peer = run.messages;
  if (oursOk && peerOk)
    outcome.verdict = outcome.ours == outcome.peer ? Verdict::SAME : Verdict::DIFFERS;
  else if (peerOk)
    outcome.verdict = Verdict::OURS_REFUSE;
  else
    outcome.verdict = oursOk ? Verdict::PEER_REFUSE : Verdict::BOTH_REFUSE;
  return outcome;
}

}  // namespace rdfpeer
