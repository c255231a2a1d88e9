/*
 * Reads a definition with the repository's own parser and writes the resulting model as N-Triples,
 * with the IRIs the peer reading uses. readOurs returns a model the caller owns; toNTriples walks
 * it from the top resources down through one Emitter, whose counter keeps labels distinct within
 * that text.
 */
#include "our_ntriples.h"

#include "ntriples_graph.h"
#include "rapper_peer.h"
#include "vobcore/rdf/parser.h"
#include "vobdom/xml_parser.h"
#include "vobutil/text_conversion.h"

namespace rdfpeer {
namespace {

std::string utf8(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

std::string iri(const RdfId& id) {
  return "<" + schemaIri(utf8(id.schema())) + utf8(id.name()) + ">";
}

class Emitter {
 public:
  std::string node(const RdfResource& resource) {
    // The label is taken before the walk goes down, so a parent is _:b0 and its first nested
    // resource _:b1, though the lines of _:b1 come out before the arc that names it.
    const std::string label = "_:b" + std::to_string(m_next++);
    for (const RdfProperty* property : resource.properties()) {
      const RdfValue* value = property->value();
      std::string object;
      if (value->isLiteral())
        object = literalTerm(utf8(value->toLiteral()->value()));
      else if (value->isIdRef())
        object = iri(value->toIdRef()->value());
      else
        object = node(*value->toResource());
      m_text += label + " " + iri(property->type()) + " " + object + " .\n";
    }
    return label;
  }
  const std::string& text() const { return m_text; }

 private:
  int m_next = 0;
  std::string m_text;
};

}  // namespace

std::unique_ptr<Rdf> readOurs(const std::string& definition) {
  std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> doc(
      vobParseDoc(definition.data(), static_cast<uint32_t>(definition.size()), 0x0A, nullptr),
      [](xercesc::DOMDocument* d) { d->release(); });
  // These prefixes have to match the declarations declareForPeer adds, or the two parsers would
  // give the same name different IRIs.
  RdfParserContext context;
  context.addDefaultSchema(u"S");
  context.addSchema("x", u"X");
  return std::unique_ptr<Rdf>(RdfParser().parseRdf(doc.get(), context, u""));
}

std::string toNTriples(const Rdf& rdf) {
  Emitter emitter;
  for (const RdfResource* resource : rdf.resources()) emitter.node(*resource);
  return emitter.text();
}

}  // namespace rdfpeer
