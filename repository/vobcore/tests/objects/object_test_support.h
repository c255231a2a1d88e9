// Fixtures of the object tests: a repository that serves objects from
// memory as the object cache would (attached, counted fetches), object
// kinds with references, and inline identifiers.
#pragma once

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "tests/core_test_support.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/ref_impl.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/object.h"

namespace object_test {

inline std::atomic<int>& liveObjects() {
  static std::atomic<int> count{0};
  return count;
}

// An object of the message-format domain with references of its own.
class TestObjectImpl : public VobObjectImpl {
 public:
  explicit TestObjectImpl(const VobId& id) {
    setId(id);
    ++liveObjects();
  }
  TestObjectImpl(const TestObjectImpl& other)
      : VobObjectImpl(other), refs(other.refs), attachCalls(0) {
    ++liveObjects();
  }
  ~TestObjectImpl() override { --liveObjects(); }

  const VobDomain& domain() const override { return core_test::formatDomain(); }
  void attach(VobRepositoryImpl* repository) override {
    ++attachCalls;
    VobObjectImpl::attach(repository);
  }

  std::vector<VobRefImpl> refs;
  int attachCalls = 0;

 protected:
  std::vector<VobRefImpl*> getRefs() override {
    std::vector<VobRefImpl*> pointers;
    for (VobRefImpl& ref : refs) pointers.push_back(&ref);
    return pointers;
  }

 private:
  VobObjectImpl* makeClone() const override { return new TestObjectImpl(*this); }
  VobObject* makePeer() override;
};

class TestObject : public VobObject {
 public:
  explicit TestObject(VobObjectImpl& impl) : VobObject(impl) {}
};

inline VobObject* TestObjectImpl::makePeer() { return new TestObject(*this); }

// A new object with the identifier parsed in the message-format domain.
inline VobCountRef<TestObjectImpl> makeObject(const char16_t* id) {
  return new TestObjectImpl(core_test::formatDomain().parseId(id));
}

// Serves the stored objects by absolute identifier; unknown ones raise
// VOBRC_UNKNOWN_OBJECT as a failed load does. Counts every request.
class TestRepository : public VobRepositoryImpl {
 public:
  using VobRepInterface::get;

  // Attaches the object, as a load does, and keeps it.
  void store(const VobCountRef<TestObjectImpl>& object) {
    object->attach(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects.emplace(object->id(), object);
  }
  // Drops the stored objects (which hold references to the repository).
  void clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects.clear();
  }
  int fetches() const { return m_fetches; }

  VobCountRef<VobObject> get(const VobId& id) override {
    ++m_fetches;
    if (id.isRoot()) return getPeer();
    VobCountRef<TestObjectImpl> object;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto found = m_objects.find(id);
      if (found != m_objects.end()) object = found->second;
    }
    if (!object)
      vobRaise(VOB_RC(VOBRC_UNKNOWN_OBJECT), 1, VobError::ERROR,
               {"TestRepository::get", __LINE__, __FILE__, ""}, VobCoreErrorMsg::objUnknown(id));
    // The map's mutex is released first: getPeer takes the object's mutex,
    // and no lock is held while taking an object's.
    return object->getPeer();
  }
  VobId defaultNamespace() const override { return VobId::root(); }
  int modsCount() override { return 0; }

 private:
  struct IdHash {
    size_t operator()(const VobId& id) const { return id.hash(); }
  };
  std::mutex m_mutex;
  std::unordered_map<VobId, VobCountRef<TestObjectImpl>, IdHash> m_objects;
  std::atomic<int> m_fetches{0};
};

// A repository for one test; emptied at the end so that it goes with its
// last reference.
class RepositoryTest : public ::testing::Test {
 protected:
  void TearDown() override { repository->clear(); }
  VobCountRef<TestRepository> repository = new TestRepository;
};

// An inline identifier (named inside its owner, written after a '.').
class InlineIdImpl : public VobDomainNamedIdImpl {
 public:
  using VobDomainNamedIdImpl::VobDomainNamedIdImpl;
  bool isInline() const override { return true; }
  VobIdImpl* clone() const override { return new InlineIdImpl(*this); }
  static VobId make(const std::u16string& name, const VobId& scope = VobId()) {
    VobId id = wrap(new InlineIdImpl(core_test::formatDomain()));
    return id.set(name, scope, false);
  }
};

}  // namespace object_test
