// A stand-in for the record-format library: its schema factory makes an
// empty model, and counts how often it did.
#include <vector>

#include "fake_doc_def.h"
#include "vobdom/xml_schema.h"

namespace {

// Declares nothing: no root and two empty lists. The lists are members because the getters return
// references, which stay valid only while the schema lives.
class EmptySchema : public VobXmlSchema {
 public:
  SchemaUpdateStatus update(const VobXmlDocDef&) override { return UNCHANGED; }
  SchemaType getSchemaType() const override { return NO_SCHEMA; }
  const VobSchElementDecl* getRootElementDecl() const override { return nullptr; }
  const std::vector<const VobSchElementDecl*>& getGlobalElements() const override {
    return elements_;
  }
  const std::vector<const XMLCh*>& getGlobalElementNames() const override { return names_; }
  bool getHandleNamespaces() const override { return false; }

 private:
  std::vector<const VobSchElementDecl*> elements_;
  std::vector<const XMLCh*> names_;
};

int created = 0;

}  // namespace

// C linkage and default visibility let the function be found by its plain name in a shared
// library.
extern "C" __attribute__((visibility("default"))) VobXmlSchema* zemCreateVobXmlSchema(
    const VobXmlDocDef& definition) {
  // Counted before the id is looked at, so a call with id 0 counts too, though it returns null.
  ++created;
  return definition.id == 0 ? nullptr : new EmptySchema;
}

extern "C" __attribute__((visibility("default"))) int fakeZemmdrCreated() { return created; }
