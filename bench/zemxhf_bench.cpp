// The helper-function COM server beside its floor: a script loop that
// reads 10,000 field values of a parsed message through Invoke (GetField
// by index, then Value), and the same loop over the object API directly.
#include <benchmark/benchmark.h>

#include <string>

#include "comparison.h"
#include "fields/message.h"

namespace {

constexpr int kChildren = 100;
constexpr int kReads = 10000;

std::string document() {
  std::string xml = "<record>";
  for (int i = 0; i < kChildren; ++i)
    xml +=
        "<f" + std::to_string(i) + ">value " + std::to_string(i) + "</f" + std::to_string(i) + ">";
  return xml + "</record>";
}

ZemMessage parsedMessage() {
  const std::string xml = document();
  return ZemMessage(xml.data(), static_cast<unsigned>(xml.size()), ZemStr(),
                    ZemMsgCreateOptions(ZemMsgCreateOptions::STANDALONE));
}

void objectApiReads(benchmark::State& state) {
  const ZemMessage message = parsedMessage();
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) {
      ZemStr value;
      message.getField(static_cast<unsigned>(i % kChildren)).get(value);
      benchmark::DoNotOptimize(value.getUtf16Len());
    }
  }
}

void scriptReads(benchmark::State& state) {
  auto* object = com::ComObject<zemxhf::CZemMessage>::createRaw(zemxhf::module());
  com::Ptr<IZemMessage> message(static_cast<IZemMessage*>(object));
  object->setMessage(parsedMessage());
  IDispatch* dispatch = message.get();
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) {
      VARIANT index;
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = i % kChildren;
      DISPPARAMS byIndex{&index, nullptr, 1, 0};
      com::Variant field, value;
      HRESULT hr = dispatch->Invoke(23, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &byIndex,
                                    &field, nullptr, nullptr);
      if (hr == S_OK)
        hr = field.pdispVal->Invoke(0, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                    &value, nullptr, nullptr);
      if (hr != S_OK || value.vt != VT_BSTR) {
        state.SkipWithError("the script loop did not read the value");
        return;
      }
      benchmark::DoNotOptimize(value.bstrVal);
    }
  }
}

const bool registered = [] {
  benchmark::RegisterBenchmark("com/zemxhf/script_reads", scriptReads);
  benchmark::RegisterBenchmark("com/zemxhf/object_api_reads", objectApiReads);
  bench::addComparison(
      "Helper-function COM server: 10,000 field reads through Invoke, GetField by index and "
      "Value (peer: the same reads over the object API; goal at most 3x)",
      "com/zemxhf/script_reads", "com/zemxhf/object_api_reads", bench::Quantity::Time);
  return true;
}();

}  // namespace
