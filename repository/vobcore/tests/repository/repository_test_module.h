// The module the repository tests install, as a library would: it serves
// the message-format test domain with a factory that builds test objects
// ("Obj" with a name and references by identifier) and makes one manager.
#pragma once

#include <atomic>

#include "tests/core_test_support.h"
#include "tests/objects/object_test_support.h"
#include "vobcore/impl/manager.h"
#include "vobcore/impl/module.h"
#include "vobcore/impl/rdf_factory.h"
#include "vobcore/rdf/model.h"

namespace repository_test {

inline constexpr const char16_t* kSchema = u"test-schema";

// The repository a factory pins through while it loads (a "pinNow"
// property names the object), as a factory that resolves its references
// at once would.
inline std::atomic<VobRepInterface*>& loadRepository() {
  static std::atomic<VobRepInterface*> repository{nullptr};
  return repository;
}

class TestFactory : public VobRdfFactory {
 public:
  std::u16string schemaId() const override { return kSchema; }

 protected:
  VobCountRef<VobObjectImpl> doLoadRdf(const Rdf& rdf, const VobStanza& stanza) override {
    RdfHelper helper(*rdf.resources().front(), *this);
    if (helper.getType() != RdfId(u"Obj", kSchema)) error("unknown type");
    VobCountRef<object_test::TestObjectImpl> object = new object_test::TestObjectImpl(stanza.id());
    helper.getLiteral(RdfId(u"name", kSchema), RdfHelper::PROP_REQUIRED);
    while (const std::u16string* ref =
               helper.getLiteral(RdfId(u"ref", kSchema), RdfHelper::PROP_MULTIPLE))
      object->refs.emplace_back(core_test::formatDomain().parseId(*ref));
    if (const std::u16string* target =
            helper.getLiteral(RdfId(u"pinNow", kSchema), RdfHelper::PROP_OPTIONAL)) {
      VobRepInterface* repository = loadRepository();
      if (repository != nullptr) repository->get(core_test::formatDomain().parseId(*target))->pin();
    }
    helper.checkUnexpected();
    return object;
  }
};

class TestManager : public VobManager {
  VOB_RTTI_DECLARE(TestManager);

 public:
  explicit TestManager(VobRepositoryImpl& repository) : VobManager(repository) {}
  void clearCache() override { ++clears; }
  int clears = 0;
};

class TestModule : public VobModule {
 protected:
  VobRdfFactory* reqCreateFactory(const VobDomain& domain) override {
    return domain == core_test::formatDomain() ? new TestFactory : nullptr;
  }
  VobManager* reqCreateManager(const VobTypeInfo& type, VobRepositoryImpl& repository) override {
    return type == TestManager::rttiClassInfo() ? new TestManager(repository) : nullptr;
  }
  const VobDomain* reqGetDomain(VobDomainType type) override {
    return type == VOB_DOMAIN_MESSAGE_FORMAT ? &core_test::formatDomain() : nullptr;
  }
};

// Installed once for the process, as a library's module is.
void installTestModule();

}  // namespace repository_test
