// XML messages of fixture XML document definitions from arbitrary bytes.
// The first byte chooses the definition (plain, a DTD that validates its
// input, namespaces) and an encoding hint; the rest is the message. It is
// also told XML or not, and a message that parses is written by the
// definition and must parse again.
#include <xercesc/dom/DOMDocument.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "zemfmt/msg_recognizer.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/data_buffer.h"

namespace {

// defs holds plain pointers that keep nothing alive, so the references in kept must last as long
// as defs is used.
struct Fixtures {
  std::vector<VobCountRef<VobObjectImpl>> kept;
  std::vector<const VobXmlDocDef*> defs;

  // The returned reference is to the heap object, not to the slot in kept, so it stays valid when
  // a later call grows the vector.
  VobXmlDocDefImpl& make(const char16_t* id, const char16_t* docName) {
    kept.emplace_back(new VobXmlDocDefImpl);
    auto& impl = static_cast<VobXmlDocDefImpl&>(*kept.back());
    impl.setId(VobDataDefDomain::getInstance().parseId(id));
    impl.setDocName(docName);
    return impl;
  }
  void add(VobXmlDocDefImpl& impl) { defs.push_back(vobPtrCast<VobXmlDocDef>(impl.getPeer())); }

  Fixtures() {
    add(make(u":fuzz:order", u"order"));
    auto& memo = make(u":fuzz:memo", u"memo");
    memo.dtdType() = VobXmlDocDefScope::DTD;
    // With input validated, the DTD below decides what parses: <memo><to/></memo> is invalid
    // because body is required after to.
    memo.validateType() = VobXmlDocDefScope::VALIDATE_INPUT;
    memo.internalDtd() = std::u16string(
        u"<!ELEMENT memo (to,body)><!ELEMENT to (#PCDATA)><!ELEMENT body (#PCDATA)>"
        u"<!ATTLIST memo lang CDATA \"en\"><!ENTITY sig \"regards\">");
    add(memo);
    auto& po = make(u":fuzz:po", u"po");
    po.setHandleNamespaces(VobTypeHolder<bool>(true));
    po.setNamespaceUri(VobTypeHolder<std::u16string>(u"urn:po"));
    po.setNamespacePrefix(VobTypeHolder<std::u16string>(u"p"));
    add(po);
  }
};

// The caller owns the returned document and must release it; a refused message throws VobError
// instead.
xercesc::DOMDocument* parse(const VobXmlDocDef& def, const std::string& bytes, const char* hint) {
  return zemParseDocImpl(&def, bytes.data(), static_cast<uint32_t>(bytes.size()), 0, hint, nullptr,
                         nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixtures fixtures;
  if (size < 1) return 0;
  zemDomInit();
  // The low four bits are reduced modulo the three definitions, and bit 0x10 stays free for the
  // hint: 0x14 gives 4 % 3 = 1, memo, with the UTF-16LE hint.
  const VobXmlDocDef& def = *fixtures.defs[(data[0] & 0x0F) % fixtures.defs.size()];
  const char* hint = (data[0] & 0x10) ? "UTF-16LE" : nullptr;
  const std::string message(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The answer is dropped, since the call is made only to run the recognizer, also on bytes the
  // parse then refuses.
  ZemMsgRecognizer::isXmlDocument(message.data(), static_cast<uint32_t>(message.size()));
  xercesc::DOMDocument* doc = nullptr;
  try {
    doc = parse(def, message, hint);
  } catch (const VobError&) {
    return 0;
  }
  ZemDataBuffer written;
  try {
    zemWriteNodeImpl(def, doc, written, 0, nullptr);
  } catch (const VobError&) {
    // doc is a bare pointer, so each way out after a successful parse has to release it.
    doc->release();
    return 0;
  }
  doc->release();
  // The explicit length keeps NUL bytes inside the written text, and a null buffer becomes an
  // empty string.
  const std::string again(written.getBuffer() ? written.getBuffer() : "", written.getDataLen());
  try {
    // No hint is passed here, even if the first parse had one: the written text must be readable
    // without it.
    parse(def, again, nullptr)->release();
  } catch (const VobError& error) {
    if (getenv("ZEM_FUZZ_TRACE"))
      fprintf(stderr, "%s\n%s\n", error.getErrorMessage(), again.c_str());
    abort();
  }
  return 0;
}
