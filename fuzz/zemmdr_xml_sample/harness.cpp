// Sample documents generated from arbitrary DTD grammars, root "a": the walk
// ends (recursions stop at their exits, or fail as cycles) and what it
// writes is a well-formed document.
#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "schema/tests/grammar_schema.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"
#include "xmlsample/dom_filler.h"
#include "xmlsample/schema_traversal.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/data_buffer.h"

// Xerces-C 3.2 loses records of the grammars it loads (suppressed by the
// grammar test support); its library has no frame pointers, so only full
// unwinding shows the frame the suppression names.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

namespace {

class RootedDtd : public GrammarSchema {
 public:
  explicit RootedDtd(const std::string& text) : GrammarSchema(Kind::Dtd, text) {
    if (!grammar()) return;
    if (const xercesc::XMLElementDecl* decl = parserElement(u"a"))
      root_ = ZemSchElementDecl::create(this, *decl);
  }
  const VobSchElementDecl* getRootElementDecl() const override { return root_; }

 private:
  const VobSchElementDecl* root_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zemDomInit();
  xercesc::DOMDocument* doc = vobCreateDoc();
  try {
    RootedDtd schema(text);
    if (schema.getRootElementDecl()) {
      ZemDomFiller filler(nullptr, doc);
      ZemXmlSchemaTraversal traversal(schema);
      traversal.traverse(filler);
    }
  } catch (const VobError&) {
    // Cycles without exit and grammars the model refuses.
  }
  if (doc->getDocumentElement()) {
    ZemDataBuffer buffer;
    ZemDataBufferOutputStream out(buffer);
    vobWriteNode(doc, out, 0, nullptr);
    const std::string written(buffer.getBuffer() ? buffer.getBuffer() : "", buffer.getDataLen());
    try {
      vobParseDoc(written.data(), static_cast<uint32_t>(written.size()), 0, nullptr)->release();
    } catch (const VobError& error) {
      fprintf(stderr, "%s\n%s\n", error.getErrorMessage(), written.c_str());
      abort();
    }
  }
  doc->release();
  return 0;
}
