// XML document definitions of a grammar the fuzzer writes: an internal
// DTD, or an XML Schema held inline (root "root", namespaces and the
// schema's types used), in a repository that holds nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vobcore/core_error_msg.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/repository_impl.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobutil/error.h"

// Bytes as the units of the same numbers.
inline std::u16string fuzzWidened(const uint8_t* data, size_t size) {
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

struct FuzzSchemaDefinition {
  VobCountRef<VobObjectImpl> doc{new VobXmlDocDefImpl};
  VobCountRef<VobObjectImpl> schema;

  FuzzSchemaDefinition(bool xmlSchema, const std::u16string& text) {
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
