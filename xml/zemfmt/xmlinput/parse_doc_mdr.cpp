// zemParseDocImpl for a definition: chooses between reusing a schema
// model's grammars (only when its parse mutex is free at once) and a parse
// that loads them, then hands the grammars to the model.
#include <memory>

#include "vobdom/dom_helpers.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlinput/xml_parser_mdr.h"
#include "zemdom/schema_util.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemfmt/xml_schema_mdr.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

using Opt = ZemMdrParseOptions;

bool mayReuse(const VobXmlDocDef& def, uint32_t options, const ZemXmlSchemaMdr* model) {
  return (options & Opt::REUSE_GRAMMAR) && !zemMdrValidatesInput(def) && model &&
         model->isGrammarAdopted() && !zemIsGrammarReuseOff();
}

}  // namespace

xercesc::DOMDocument* zemParseDocImpl(const VobXmlDocDef* def, const void* data, uint32_t length,
                                      uint32_t options, const char* encoding, ZemAttrMap* attrMap,
                                      ZemElementList* elements, ZemXmlSchema** schema,
                                      ZemEncoding* docEncoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (!def)
    return zemParseDocImpl(data, length, options, encoding, attrMap, elements, schema, docEncoding);
  std::string defEncoding;
  if ((!encoding || !*encoding) && zemHasProperty(def->encoding())) {
    defEncoding = vobToMbcs(def->encoding().value().c_str(), VOB_NUL_TERMINATED, false);
    encoding = defEncoding.c_str();
  }
  zemDomInit();
  auto* model = schema ? dynamic_cast<ZemXmlSchemaMdr*>(*schema) : nullptr;
  ZemMutexLock reuseLock;
  const bool reuse = mayReuse(*def, options, model) && reuseLock.trylock(model->getParseMutex());
  // A parse that cannot reuse, asked to keep a model, builds one of its
  // own; the caller keeps its reference to the one it passed.
  std::unique_ptr<ZemXmlSchemaMdr> fresh;
  if (!reuse && (options & Opt::REUSE_GRAMMAR) && schema) {
    fresh = std::make_unique<ZemXmlSchemaMdr>(*def, true);
    model = fresh.get();
  }
  // A model that holds grammars keeps them: components composed from them
  // would be left pointing into freed grammars.
  if (!reuse && model && model->isGrammarAdopted()) model = nullptr;
  // Cached grammars forbid a document's internal subset, and a DTD held
  // back from the document would not give its defaults: a DTD is read
  // again by every parse, while its model is kept.
  const bool cached = reuse && !def->hasDtdRef();
  const uint32_t parseOptions = cached ? options : options & ~Opt::REUSE_GRAMMAR;
  ZemXmlParserMdr parser(*def, parseOptions, encoding, attrMap, elements, cached ? model : nullptr,
                         model != nullptr && !reuse);
  if (cached) model->reuseGrammar(parser);
  xercesc::DOMDocument* document = parser.parse(data, length, schema, docEncoding);
  try {
    if (reuse) {
      if (cached && parser.isGrammarChanged()) {
        auto derived = std::make_unique<ZemXmlSchemaMdr>(*model, parser);
        derived->adoptSchema(parser);
        *schema = derived.release();
      }
    } else if (model) {
      model->adoptSchema(parser);
      if (fresh) *schema = fresh.release();
    }
  } catch (...) {
    document->release();
    throw;
  }
  if (trc.entryTraced())
    trc.os(__LINE__) << "Return - " << static_cast<const xercesc::DOMNode*>(document) << std::flush;
  return document;
}
