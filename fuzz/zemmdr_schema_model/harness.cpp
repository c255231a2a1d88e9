// Schema models of XML document definitions whose grammar text is
// arbitrary: the first byte chooses an internal DTD or an XML Schema (held
// inline by the definition), the rest is the text. The model is built,
// composed and queried, and a document is parsed reusing its grammars.
#include <xercesc/dom/DOMDocument.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vobcore/core_error_msg.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/repository_impl.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobutil/error.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemfmt/xml_schema_mdr.h"

namespace {

std::u16string widened(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i]);
  return text;
}

// Holds no objects: the definition is attached to it so that its inline
// schema can be resolved; anything a schema includes is unknown.
class EmptyRepository : public VobRepositoryImpl {
 public:
  using VobRepInterface::get;
  VobCountRef<VobObject> get(const VobId& id) override {
    if (id.isRoot()) return getPeer();
    vobRaise(VOB_RC(VOBRC_UNKNOWN_OBJECT), 1, VobError::ERROR,
             {"EmptyRepository::get", __LINE__, __FILE__, ""}, VobCoreErrorMsg::objUnknown(id));
  }
  VobId defaultNamespace() const override { return VobId::root(); }
  int modsCount() override { return 0; }
};

struct Definition {
  VobCountRef<VobObjectImpl> doc{new VobXmlDocDefImpl};
  VobCountRef<VobObjectImpl> schema;

  Definition(bool xmlSchema, const std::u16string& text) {
    auto& impl = static_cast<VobXmlDocDefImpl&>(*doc);
    impl.setId(VobDataDefDomain::getInstance().parseId(u":fuzz:doc"));
    impl.setDocName(u"root");
    if (!xmlSchema) {
      impl.dtdType() = VobXmlDocDefScope::DTD;
      impl.internalDtd() = text;
      return;
    }
    schema = VobCountRef<VobObjectImpl>(new VobXmlSchemaDefImpl);
    auto& schemaImpl = static_cast<VobXmlSchemaDefImpl&>(*schema);
    schemaImpl.setId(VobXmlSchemaDomain::getInstance().parseId(u":fuzz:'urn:fuzz.xsd'"));
    schemaImpl.document() = text;
    schemaImpl.validate();  // reads the target namespace; not a schema raises
    if (!schemaImpl.targetNamespace().empty()) schemaImpl.setNamespacePrefix(u"f");
    impl.setXmlSchema(VobTypeHolder<VobXmlSchemaRef>(VobXmlSchemaRef(&schemaImpl)));
    impl.setHandleNamespaces(VobTypeHolder<bool>(true));
    impl.setUseXmlSchemaTypes(VobTypeHolder<bool>(true));
    static VobCountRef<VobRepositoryImpl> repository(new EmptyRepository);
    impl.attach(repository.get());
  }
  const VobXmlDocDef& def() const { return *vobPtrCast<VobXmlDocDef>(doc->getPeer()); }
};

void query(ZemXmlSchemaMdr& model) {
  for (const XMLCh* name : model.getGlobalElementNames()) (void)name;
  for (const VobSchElementDecl* decl : model.getGlobalElements())
    model.findSchTypeDef(decl->getType() ? decl->getType()->getName() : u"",
                         decl->getNamespaceUri());
  model.getGlobalAttributes();
  model.getNamespacePrefix(nullptr);
  try {
    model.finalizeCompose();
  } catch (const VobError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  zemDomInit();
  ZemXmlSchemaMdrPtr model;
  std::unique_ptr<Definition> made;
  try {
    made = std::make_unique<Definition>((data[0] & 1) != 0, widened(data + 1, size - 1));
  } catch (const VobError&) {
    return 0;
  }
  const Definition& definition = *made;
  try {
    model = ZemXmlSchemaMdrPtr(new ZemXmlSchemaMdr(definition.def(), false));
    query(*model);
  } catch (const VobError&) {
    return 0;
  }
  const std::string message = "<root/>";
  ZemXmlSchema* place = model.get();
  try {
    xercesc::DOMDocument* doc = zemParseDocImpl(
        &definition.def(), message.data(), static_cast<uint32_t>(message.size()),
        ZemMdrParseOptions::REUSE_GRAMMAR, nullptr, nullptr, nullptr, &place, nullptr);
    doc->release();
  } catch (const VobError&) {
  }
  if (place != model.get()) ZemXmlSchemaPtr owned(place);
  return 0;
}
