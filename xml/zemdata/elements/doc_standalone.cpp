// The standalone document: made empty with a root element name, parsed
// from memory or copied; it writes itself and its elements without a
// schema of its own.
#include "zemdata/xml_doc_standalone.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "core/rc_set.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/definition.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/node_writer.h"
#include "zemdom/schema_decl.h"
#include "zemdom/xml_parser.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

namespace {
// The root name in the document's namespace mode.
ZemDcXmlName nameInMode(const ZemDcXmlName& name, bool namespaces) {
  if (namespaces && !name.isQName()) {
    ZemDcXmlName qualified(name.getName(), true);
    // The constructor above gets only the name's text, so the URI has to be carried over
    // separately.
    qualified.setUri(name.getUri());
    return qualified;
  }
  if (!namespaces && name.isQName()) return ZemDcXmlName(name.getName(), false);
  return name;
}
}  // namespace

// The root is built anew for this document from the name of the other's root, not shared with it.
// A source without a root identifier gives a copy without a root.
ZemDcXmlDocStandalone::ZemDcXmlDocStandalone(const ZemDcXmlDocStandalone& other,
                                             const VobFastHeapRef& heap)
    : ZemDcXmlDoc(other, heap) {
  if (const ZemDcXmlId* rootId = other.getRootId()) makeRoot(rootId->getName());
}

// On an error the constructor returns early and the document has no root, so the caller must look
// at rc before using it.
ZemDcXmlDocStandalone::ZemDcXmlDocStandalone(VobRc& rc, const VobFastHeapRef& heap,
                                             const ZemDcXmlName& rootName, uint32_t options)
    : ZemDcXmlDoc(options, vobCreateDoc(), heap) {
  ZemDcXmlName name = nameInMode(rootName, isNsEnabled());
  name.validate(rc);
  if (rc.isError()) {
    // A bad root name is reported as an invalid format name rather than a field name; other errors
    // keep their code.
    if (rc.getRc() == static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME))
      rc.changeRc(static_cast<int32_t>(ZEMRC_INVALID_FORMAT_NAME));
    return;
  }
  // Nothing above the root can bind a prefix: without a URI the root is in
  // no namespace, and a prefix without one cannot be written.
  if (isNsEnabled() && name.getUri().isUnknown()) {
    // With namespaces on and no URI, "p:root" ends here with an error, while plain "root" goes on.
    if (!name.getPrefix().empty()) {
      zemDcSetRcBuilt(rc, ZEMRC_INVALID_FORMAT_NAME, [&] {
        return "Cannot resolve namespace prefix for element " + name.getName().toString() + ".";
      });
      return;
    }
    // Turns the unknown URI into a known, empty one. The difference matters later: elements with
    // an unknown URI are matched by qualified name, others by URI and local name.
    name.setUri(ZemDcUri(VobUniString()));
  }
  makeRoot(name);
  // Comes after makeRoot because the declaration is put on the root field. It lets the root's own
  // prefix be resolved in the written text.
  if (isNsEnabled() && !name.getPrefix().empty())
    getRoot()->declareNs(name.getPrefix(), name.getUri().get());
}

ZemDcXmlDocStandalone::ZemDcXmlDocStandalone(VobRc&, const VobFastHeapRef& heap, const void* text,
                                             uint32_t length, const char* encodingName,
                                             uint32_t options, ZemEncoding* encoding)
    : ZemDcXmlDoc(options, nullptr, heap) {
  // The base starts with a null document because the parse options are read from the base, which
  // must exist first. The root's name is then read from the parsed document element, so setDoc has
  // to come before makeRoot.
  setDoc(zemParseDocImpl(text, length, getParseOpt(), encodingName, nullptr, nullptr, nullptr,
                         encoding));
  makeRoot(ZemDcXmlName(getDocument()->getDocumentElement(), isNsEnabled()));
}

void ZemDcXmlDocStandalone::makeRoot(const ZemDcXmlName& name) {
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(getHeap(), name)));
  auto* root = new (getHeap()) ZemDcXmlElemScalar(id.get(), this, this, nullptr,
                                                  ZemSchElementDecl::getAnyElement(), getHeap());
  root->setFastHeap(getHeap());
  zemauto_ptr<ZemDcXmlElem> owned(root);
  setRoot(id, owned);
  zemauto_ptr<ZemXmlSchema> schema(new ZemXmlSchemaNone);
  setSchema(schema);
}

ZemDcObjectRef ZemDcXmlDocStandalone::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return ZemDcObjectRef(static_cast<ZemDcField*>(
      new ZemDcXmlDocStandalone(*this, getFastHeapToClone(heap, options))));
}

void ZemDcXmlDocStandalone::write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding,
                                  uint32_t options) {
  // Checks and translates the options in one step; after an error nothing is written to the
  // buffer.
  const uint32_t writerOptions = prepareWrite(rc, options);
  if (rc.isOk()) zemWriteNodeImpl(getDocument(), out, writerOptions, &encoding);
}

void ZemDcXmlDocStandalone::writeElement(VobRc& rc, ZemDcXmlElem& element, ZemDataBuffer& out,
                                         const ZemEncoding& encoding, uint32_t options) {
  const uint32_t writerOptions = prepareWrite(rc, options, element);
  if (rc.isError()) return;
  const XERCES_CPP_NAMESPACE::DOMElement* node = element.getElement();
  // A field can exist without a DOM element behind it; that is reported as an empty field instead
  // of being written.
  if (!node) {
    zemDcSetRc(rc, ZEMRC_EMPTY_FIELD, "Empty field.");
    return;
  }
  zemWriteNodeImpl(node, out, writerOptions, &encoding);
}

// Always a null reference here; getDef below builds a definition from the namespace mode instead.
ZemRef<ZemDcDefinition> ZemDcXmlDocStandalone::getXmlDocDef() const {
  return ZemRef<ZemDcDefinition>();
}

ZemRef<ZemDcDefinition> ZemDcXmlDocStandalone::getDef() const {
  return ZemDcDefinition::getXmlDocDef(isNsEnabled());
}

ZemRef<ZemDcDefinition> ZemDcXmlDocStandalone::getDef(const ZemDcXmlTypedField& field) const {
  // A field with a declaration use is described by that use and its type, both dereferenced here.
  // A plain element, or a field without a use, goes by its declaration, and the last argument
  // tells whether it repeats.
  if (field.getSchDeclUse() && field.getClassId() != ZEMDC_XMLELEM)
    return ZemDcDefinition::get(*field.getSchDeclUse(), *field.getSchTypeDef(), isNsEnabled());
  return ZemDcDefinition::get(*field.getSchDecl(), isNsEnabled(),
                              field.canCast(ZEMDC_XMLELEMARRAY));
}
