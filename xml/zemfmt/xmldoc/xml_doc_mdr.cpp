// The definition-bound document: construction (empty, parsed, copied), the
// root element from the schema, the definition's namespace and schema
// locations, writing through the definition, and field definitions.
#include "zemfmt/xml_doc_mdr.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "vobcore/version.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_typed_field.h"
#include "zemdom/schema_decl.h"
#include "zemdom/xml_schema.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/def_property.h"
#include "zemfmt/mdr_definition.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemdata/zemdcxmd";
// updateOpt sets this bit in the document's options and init reads it back, so the two have to
// agree on its value.
constexpr uint32_t kNamespaces = 0x1;
// Added to the options handed to the parse, not to those the document keeps.
constexpr uint32_t kParseWithSchema = 0x100;

// The cast is unchecked, so the format must hold an XML document definition. A null format goes to
// raiseError before it is dereferenced.
const VobXmlDocDef& docDefOf(const ZemCachedFmtPtr& format) {
  if (!format) ZemPtrUtils::raiseError(&format, '>');
  return static_cast<const VobXmlDocDef&>(format->getDef());
}

bool flag(const VobTypeHolder<bool>& holder) { return zemFlagOn(holder); }

VobUniString textOf(const VobTypeHolder<std::u16string>& holder) {
  return VobUniString(zemTextOf(holder));
}

// The schema of the cached format, borrowed.
zemauto_ptr<ZemXmlSchema> cachedSchema(const ZemCachedFmtPtr& format) {
  const auto* xml = dynamic_cast<const ZemCachedXml*>(format->getData());
  // The false leaves ownership with the cached format. Data of another kind gives an empty holder,
  // which is why callers test it before setSchema.
  return zemauto_ptr<ZemXmlSchema>(xml ? xml->getSchema() : nullptr, false);
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

// The next blank-separated token of the text from `at`; empty at the end.
std::u16string nextToken(const std::u16string& text, size_t& at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  // With the text " urn:a a.xsd" and `at` 0, start becomes 1 and `at` ends at 6, so "urn:a" is
  // returned and the next call goes on from the blank.
  const size_t start = at;
  while (at < text.size() && !isBlank(text[at])) ++at;
  return text.substr(start, at - start);
}

}  // namespace

// Runs while the base class is being constructed, when format_ is not yet set, so it has to work
// from its parameter.
uint32_t ZemDcXmlDocMdr::updateOpt(uint32_t options, const ZemCachedFmtPtr& format) {
  const VobXmlDocDef& def = docDefOf(format);
  // The namespace bit is added only if the definition asks for namespaces and the caller has not
  // disabled them; a caller can veto the definition here.
  if (flag(def.handleNamespaces()) && !(options & NAMESPACES_DISABLED))
    options |= kNamespaces;
  else
    options |= NAMESPACES_DISABLED;
  if (flag(def.preserveXmlSpaces())) options |= PRESERVE_SPACES;
  if (def.version() < VobVersion::v320()) options |= OLD_TEXT_FORMAT;
  return options;
}

// The new document is empty, so the content of the root comes from init alone.
ZemDcXmlDocMdr::ZemDcXmlDocMdr(VobRc& rc, const VobFastHeapRef&, const ZemCachedFmtPtr& format,
                               uint32_t options)
    : ZemDcXmlDoc(updateOpt(options, format), vobCreateDoc(), VobFastHeapRef()), format_(format) {
  zemauto_ptr<ZemXmlSchema> schema = cachedSchema(format_);
  // init looks up the root declaration through getSchema, so the schema has to be set before it
  // runs.
  if (schema.get()) setSchema(schema);
  init(rc);
}

// The base starts without a document and gets one from the parse. A VobError from the body ends up
// in rc, so the caller must check rc before using the object; one raised in the initialisers, as
// for a null format, leaves the constructor as an exception.
ZemDcXmlDocMdr::ZemDcXmlDocMdr(VobRc& rc, const ZemCachedFmtPtr& format, const void* data,
                               uint32_t length, const char* codePage, uint32_t options,
                               ZemEncoding* encoding)
    : ZemDcXmlDoc(updateOpt(options, format), nullptr, VobFastHeapRef()), format_(format) {
  try {
    zemauto_ptr<ZemXmlSchema> schema = cachedSchema(format_);
    // The parse reads the cached schema through this pointer and may put another one in its place.
    ZemXmlSchema* place = schema.get();
    setDoc(zemParseDocImpl(&getDocDef(), data, length, getParseOpt() | kParseWithSchema, codePage,
                           nullptr, nullptr, &place, encoding));
    // A changed pointer means that the parse built a schema of its own and released it to us, so
    // the holder now owns it. It is finalized before init asks it for the root declaration.
    if (place != schema.get()) {
      schema = zemauto_ptr<ZemXmlSchema>(place, place != nullptr);
      if (place) place->finalizeCompose();
    }
    if (schema.get()) setSchema(schema);
    init(rc);
  } catch (const VobError& error) {
    rc.setErrorObj(error);
  }
}

// The format is shared with the other document, and the schema is borrowed from that format again,
// not taken from the other document. A copy constructor has no rc parameter, so what init records
// stays in the local one.
ZemDcXmlDocMdr::ZemDcXmlDocMdr(const ZemDcXmlDocMdr& other)
    : ZemDcObject(), ZemDcXmlDoc(other, VobFastHeapRef()), format_(other.format_) {
  zemauto_ptr<ZemXmlSchema> schema = cachedSchema(format_);
  if (schema.get()) setSchema(schema);
  VobRc dropped;
  init(dropped);
}

ZemDcXmlDocMdr::~ZemDcXmlDocMdr() = default;

const VobXmlDocDef& ZemDcXmlDocMdr::getDocDef() const { return docDefOf(format_); }

// The last step of all three constructors: names the root from the definition, binds it to the
// schema's root declaration and, with namespaces, adds the declarations. It needs the options, the
// document and the schema in place.
void ZemDcXmlDocMdr::init(VobRc& rc) {
  const VobXmlDocDef& def = getDocDef();
  const bool namespaces = (getOptions() & kNamespaces) != 0;
  const VobUniString uri = textOf(def.namespaceUri());
  const VobUniString prefix = textOf(def.namespacePrefix());
  ZemDcXmlName name = namespaces
                          ? ZemDcXmlName(prefix, VobUniString(def.getDocName()), ZemDcUri(uri))
                          : ZemDcXmlName(VobUniString(def.getDocName()), false);
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(getHeap(), name)));
  // The definition's model settled its root when the format was validated.
  const auto* rootDecl = dynamic_cast<const ZemSchElementDecl*>(getSchema().getRootElementDecl());
  // The root element is built on this declaration, so a schema without one cannot go on.
  if (!rootDecl) zemThrowCheck("rdecl", __LINE__, kFile);
  auto* root = new (getHeap()) ZemDcXmlElemScalar(
      id.get(), this, this, nullptr, const_cast<ZemSchElementDecl*>(rootDecl), getHeap());
  root->setFastHeap(getHeap());
  zemauto_ptr<ZemDcXmlElem> owned(root);
  setRoot(id, owned);
  // The xsi attributes need a namespace prefix, so without namespaces no schema locations are
  // written, even if the definition asks for them.
  if (!namespaces) return;
  declarePrefixes();
  getRoot()->declareNs(prefix, uri);
  if (flag(def.writeSchemaLocation())) writeSchemaLocations(rc);
}

// Builds the blank-separated pairs of xsi:schemaLocation: "urn:a" at "a.xsd" and then "urn:b" at
// "b.xsd" give "urn:a a.xsd urn:b b.xsd".
void ZemDcXmlDocMdr::addSchemaLoc(VobUniString& list, VobUniString& noNamespace,
                                  const VobXmlSchemaDef& schema) {
  const std::u16string& target = schema.targetNamespace();
  if (target.empty()) {
    // There is room for one location without a namespace, so a later schema of this kind replaces
    // an earlier one.
    noNamespace = VobUniString(schema.uri());
    return;
  }
  if (!list.empty()) list.append(VobUniString(u" "));
  list.append(VobUniString(target + u" " + schema.uri()));
}

// Adds a pair found in the document unless the definition already covers its namespace, as its own
// or as that of an additional schema. The definition's location thus wins over the document's.
void ZemDcXmlDocMdr::addSchemaLoc(VobUniString& list, const VobXmlDocDef& def,
                                  const VobUniString& uri, const VobUniString& location) {
  if (uri == textOf(def.namespaceUri())) return;
  for (const auto& schema : def.additionalXmlSchemaList()) {
    VobCountRef<VobObject> object = schema.get();
    const auto* additional = vobPtrCast<VobXmlSchemaDef>(object.get());
    if (additional && uri == VobUniString(additional->targetNamespace())) return;
  }
  if (!list.empty()) list.append(VobUniString(u" "));
  list.append(uri);
  list.append(VobUniString(u" "));
  list.append(location);
}

// Collects the definition's locations first, then sets up to two attributes on the root. Pairs
// from a parsed document are merged behind the definition's.
void ZemDcXmlDocMdr::writeSchemaLocations(VobRc& rc) {
  const VobXmlDocDef& def = getDocDef();
  VobUniString list;
  VobUniString noNamespace;
  const auto add = [&](const VobRefBase& ref) {
    VobCountRef<VobObject> object = ref.get();
    if (const auto* schema = vobPtrCast<VobXmlSchemaDef>(object.get()))
      addSchemaLoc(list, noNamespace, *schema);
  };
  if (def.xmlSchema().hasValue()) add(def.xmlSchema().value());
  for (const auto& schema : def.additionalXmlSchemaList()) add(schema);
  // Field references are taken and dropped below while the document may still be under
  // construction. The flag keeps unreferenced from passing on to the base class meanwhile, so both
  // ways out must reset it.
  initialising_ = true;
  const auto setAttribute = [&](const XMLCh* localName, const VobUniString& value,
                                bool mergeExisting) {
    const ZemDcXmlName name(VobUniString(u"xsi"), VobUniString(localName),
                            ZemDcUri(VobUniString(xercesc::SchemaSymbols::fgURI_XSI)));
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ATTR, name));
    ZemDcRef<ZemDcField> field = getRoot()->getXmlField(rc, id, 0);
    if (rc.isError() || !field) return false;
    VobUniString text = value;
    const xercesc::DOMElement* element = getRoot()->getElement();
    if (mergeExisting && element &&
        element->hasAttributeNS(xercesc::SchemaSymbols::fgURI_XSI, localName)) {
      const std::u16string existing =
          element->getAttributeNS(xercesc::SchemaSymbols::fgURI_XSI, localName);
      // Tokens are read in pairs. "urn:a a.xsd urn:b" takes the first pair, then finds no location
      // for "urn:b", sets a parse error and leaves the attribute unset.
      for (size_t at = 0;;) {
        const std::u16string first = nextToken(existing, at);
        if (first.empty()) break;
        const std::u16string second = nextToken(existing, at);
        if (second.empty()) {
          rc.setRc(static_cast<int32_t>(ZEMRC_PARSE_ERROR),
                   std::string("xsi:schemaLocation has wrong value."));
          return false;
        }
        addSchemaLoc(text, def, VobUniString(first), VobUniString(second));
      }
    }
    ZemDcSettable::set(rc, ZemDcObjectRef(field), zemDcCreate<ZemDcString>(getHeap(), text), 0);
    return rc.isOk();
  };
  if (!list.empty() && !setAttribute(xercesc::SchemaSymbols::fgXSI_SCHEMALOCACTION, list, true)) {
    initialising_ = false;
    return;
  }
  // This attribute holds a single location, so the definition's value is set without merging in
  // the document's.
  if (!noNamespace.empty())
    setAttribute(xercesc::SchemaSymbols::fgXSI_NONAMESPACESCHEMALOCACTION, noNamespace, false);
  initialising_ = false;
}

// Both arguments are ignored; the copy constructor does the work.
ZemDcObjectRef ZemDcXmlDocMdr::clone(const VobFastHeapRef&, uint32_t) const {
  return ZemDcObjectRef(static_cast<ZemDcField*>(new ZemDcXmlDocMdr(*this)));
}

void ZemDcXmlDocMdr::write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding,
                           uint32_t options) {
  uint32_t writerOptions = prepareWrite(rc, options);
  if (rc.isError()) return;
  const auto& margins = getDocDef().formatMargins();
  // An unset property keeps the caller's choice. Only an explicit false clears the bit, turning
  // options 0x3 into 0x1.
  if (zemHasProperty(margins) && !margins.value()) writerOptions &= ~0x2u;
  zemWriteNodeImpl(getDocDef(), getDocument(), out, writerOptions, &encoding);
}

void ZemDcXmlDocMdr::writeElement(VobRc& rc, ZemDcXmlElem& element, ZemDataBuffer& out,
                                  const ZemEncoding& encoding, uint32_t options) {
  uint32_t writerOptions = prepareWrite(rc, options, element);
  if (rc.isError()) return;
  const auto& margins = getDocDef().formatMargins();
  if (zemHasProperty(margins) && !margins.value()) writerOptions &= ~0x2u;
  const xercesc::DOMElement* node = element.getElement();
  // An element may have no DOM node; that is reported as an empty field, and the writer is not
  // called.
  if (!node) {
    rc.setRc(static_cast<int32_t>(ZEMRC_EMPTY_FIELD), std::string("Empty field."));
    return;
  }
  zemWriteNodeImpl(getDocDef(), node, out, writerOptions, &encoding);
}

ZemRef<ZemDcDefinition> ZemDcXmlDocMdr::getXmlDocDef() const {
  return ZemDcMdrDefinition::getXmlDocDef(format_);
}

ZemRef<ZemDcDefinition> ZemDcXmlDocMdr::getDef() const { return getXmlDocDef(); }

ZemRef<ZemDcDefinition> ZemDcXmlDocMdr::getDef(const ZemDcXmlTypedField& field) const {
  const ZemDcTypeId classId = field.getClassId();
  // Elements are looked up by their declaration even when they have a use; other fields prefer the
  // use. The last argument of the second lookup tells an element array from a single element.
  if (field.getSchDeclUse() && classId != ZEMDC_XMLELEM && classId != ZEMDC_XMLELEMSCALAR)
    return ZemDcMdrDefinition::get(format_, *field.getSchDeclUse());
  return ZemDcMdrDefinition::get(format_, *field.getSchDecl(), field.canCast(ZEMDC_XMLELEMARRAY));
}

// Does nothing while writeSchemaLocations runs; see initialising_ there.
void ZemDcXmlDocMdr::unreferenced() {
  if (!initialising_) ZemDcXmlDoc::unreferenced();
}
