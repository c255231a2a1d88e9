// Object lifetimes: the module lock through the factory, tear-offs and
// LockServer, and reference counts changed from many threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "com_test_env.h"
#include "vela_test/trace_capture.h"

namespace comtest {
namespace {

using CanUnloadNow = HRESULT (*)();
using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

// Keeps one class factory for the whole test, so the unload answer can change only through
// objects, tear-offs and LockServer.
class ComLifetime : public RegisteredServer {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests use canUnload_ and
  // factory_ without checking them.
  void SetUp() override {
    RegisteredServer::SetUp();
    canUnload_ = serverExport<CanUnloadNow>("DllCanUnloadNow");
    auto get = serverExport<GetClassObject>("DllGetClassObject");
    ASSERT_NE(canUnload_, nullptr);
    ASSERT_NE(get, nullptr);
    ASSERT_EQ(get(CLSID_Counter, IID_IClassFactory, factory_.putVoid()), S_OK);
  }
  // Uses EXPECT because ASSERT macros return void and cannot stand in a function with a result. A
  // caller that depends on the object checks the pointer itself.
  com::Ptr<ICounter> make() {
    com::Ptr<ICounter> counter;
    EXPECT_EQ(factory_->CreateInstance(nullptr, IID_ICounter, counter.putVoid()), S_OK);
    return counter;
  }

  CanUnloadNow canUnload_ = nullptr;
  com::Ptr<IClassFactory> factory_;
};

TEST_F(ComLifetime, TenThousandObjectsLeaveNoLock) {
  EXPECT_EQ(canUnload_(), S_OK);  // a kept factory holds no lock
  std::vector<com::Ptr<ICounter>> objects;
  objects.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    objects.push_back(make());
    ASSERT_TRUE(objects.back());
  }
  // S_FALSE is a success code too, so the exact value is compared; SUCCEEDED could not tell a
  // locked server from a free one.
  EXPECT_EQ(canUnload_(), S_FALSE);
  objects.clear();
  EXPECT_EQ(canUnload_(), S_OK);
}

TEST_F(ComLifetime, LiveTearOffKeepsTheServerLocked) {
  com::Ptr<ICounter> counter = make();
  com::Ptr<ICounter1> tearOff;
  ASSERT_EQ(counter->QueryInterface(IID_ICounter1, tearOff.putVoid()), S_OK);
  // From here the tear-off holds the only reference, so it alone must keep both its owner and the
  // module lock alive.
  counter.reset();
  EXPECT_EQ(canUnload_(), S_FALSE);
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int32_t value = -1;
  ASSERT_EQ(tearOff->get_Value(&value), S_OK);  // the owner lives on
  EXPECT_EQ(value, 0);
  tearOff.reset();
  EXPECT_EQ(canUnload_(), S_OK);
}

TEST_F(ComLifetime, LockServerHoldsTheModule) {
  ASSERT_EQ(factory_->LockServer(1), S_OK);
  EXPECT_EQ(canUnload_(), S_FALSE);
  ASSERT_EQ(factory_->LockServer(0), S_OK);
  EXPECT_EQ(canUnload_(), S_OK);
}

// Four threads run 500 rounds each, so the shared counter sees 2000 AddRef and Release pairs while
// as many objects and tear-offs come and go. One lost update would leave a wrong count or a module
// lock that never clears.
TEST_F(ComLifetime, CountsHoldUnderManyThreads) {
  com::Ptr<ICounter> shared = make();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        shared->AddRef();
        com::Ptr<ICounter> own;
        factory_->CreateInstance(nullptr, IID_ICounter, own.putVoid());
        com::Ptr<ICounter1> tearOff;
        if (own) own->QueryInterface(IID_ICounter1, tearOff.putVoid());
        shared->Release();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(canUnload_(), S_FALSE);
  // The count AddRef returns is exact only now that the threads are joined: the one reference held
  // by shared plus this one makes 2.
  EXPECT_EQ(shared->AddRef(), 2u);
  EXPECT_EQ(shared->Release(), 1u);
  shared.reset();
  EXPECT_EQ(canUnload_(), S_OK);
}

TEST_F(ComLifetime, ObjectRecordsItsThreadAndNotesCallsFromAnother) {
  com::Ptr<ICounter> counter = make();
  vela_test::TraceCapture trace("ERROR");
  std::thread([&] {
    com::Ptr<ICounter1> tearOff;
    counter->QueryInterface(IID_ICounter1, tearOff.putVoid());
    counter->QueryInterface(IID_ICounter1, tearOff.putVoid());
  }).join();
  size_t noted = 0;
  for (const std::string& line : trace.lines())
    noted += line.find("called from a thread other than its creator's") != std::string::npos;
  EXPECT_EQ(noted, 1u);  // once per object
  // Calls on the creator's thread note nothing.
  com::Ptr<ICounter> other = make();
  // Only growth from here on counts, so the line noted for the first object does not disturb the
  // check.
  const size_t before = trace.lines().size();
  com::Ptr<ICounter1> sameThread;
  ASSERT_EQ(other->QueryInterface(IID_ICounter1, sameThread.putVoid()), S_OK);
  EXPECT_EQ(trace.lines().size(), before);
}

}  // namespace
}  // namespace comtest
