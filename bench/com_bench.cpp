// The COM layer's table-driven Invoke beside the floor it is measured
// against: the same property get called through the dual interface's
// vtable. The object is in-process, as a server's objects are.
#include <benchmark/benchmark.h>

#include "com/server.h"
#include "comparison.h"
#include "comtest.h"

namespace {

// ICounter1 of the test type library: Value (DISPID 0) is a get with one
// VT_I4 result.
class Counter : public com::ObjectRoot, public com::Dispatch<ICounter1> {
 public:
  IUnknown* findInterface(REFIID iid) {
    return iid == IID_ICounter1 || iid == IID_IDispatch ? static_cast<ICounter1*>(this) : nullptr;
  }
  HRESULT get_Value(int32_t* value) override {
    *value = value_;
    return S_OK;
  }
  HRESULT Increment() override {
    ++value_;
    return S_OK;
  }

 private:
  int32_t value_ = 7;
};

com::Module& benchModule() {
  static com::Module module("com_bench", COMTESTLib::library(), {},
                            com::ServedClasses::kEveryListed);
  return module;
}

// Read back through a volatile, so the optimiser cannot see which class
// the object is and turn the vtable call into a direct one.
ICounter1* volatile opaqueCounter = nullptr;

com::Ptr<ICounter1> makeCounter() {
  com::Ptr<ICounter1> counter;
  com::ComObject<Counter>::create(benchModule(), nullptr, IID_ICounter1, counter.putVoid());
  opaqueCounter = counter.get();
  return com::Ptr<ICounter1>(opaqueCounter);
}

void vtableGet(benchmark::State& state) {
  com::Ptr<ICounter1> counter = makeCounter();
  ICounter1* dual = counter.get();
  for (auto _ : state) {
    int32_t value = 0;
    const HRESULT hr = dual->get_Value(&value);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(value);
  }
}

void invokeGet(benchmark::State& state) {
  com::Ptr<ICounter1> counter = makeCounter();
  IDispatch* dispatch = counter.get();
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  for (auto _ : state) {
    VARIANT result;
    const HRESULT hr = dispatch->Invoke(0, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                        &none, &result, nullptr, nullptr);
    if (hr != S_OK || result.vt != VT_I4 || result.lVal != 7) {
      state.SkipWithError("Invoke did not give the value");
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}

// A method call with arguments through the slow road, for the record.
void invokeByName(benchmark::State& state) {
  com::Ptr<ICounter1> counter = makeCounter();
  IDispatch* dispatch = counter.get();
  std::u16string name = u"value";
  LPOLESTR names[] = {name.data()};
  for (auto _ : state) {
    DISPID id = -1;
    const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(id);
  }
}

const bool registered = [] {
  benchmark::RegisterBenchmark("com/get/invoke", invokeGet);
  benchmark::RegisterBenchmark("com/get/vtable", vtableGet);
  benchmark::RegisterBenchmark("com/names/lookup", invokeByName);
  bench::addComparison(
      "COM layer: Invoke by DISPID of a property get with one VT_I4 result (peer: the same "
      "member through the dual interface's vtable; goal at most 4x)",
      "com/get/invoke", "com/get/vtable", bench::Quantity::Time);
  bench::addComparison(
      "COM layer: GetIDsOfNames of one name, case-insensitive (peer: the vtable get)",
      "com/names/lookup", "com/get/vtable", bench::Quantity::Time);
  return true;
}();

}  // namespace
