// A Java client's 1-KB round trip through pyljni beside the C client's
// through the function API, both against the function API's business
// element on one embedded queue manager (the peer of pylo_bench). The JVM
// runs in this process: the benchmark's thread creates it, connects from
// Java and calls one round trip per iteration.
#include <jni.h>

#include <string>

#include "comparison.h"
#include "function_peer.h"

namespace {

using namespace pylo_bench;

// The JVM of this process, made once, with the benchmark's thread attached.
JNIEnv* javaEnv() {
  static JNIEnv* env = [] {
    std::string classPath = "-Djava.class.path=" BENCH_PYLJNI_CLASSPATH;
    std::string libraryPath = "-Djava.library.path=" BENCH_LIBRARY_PATH;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {libraryPath.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = 2;
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* made = nullptr;
    return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&made), &args) == JNI_OK ? made : nullptr;
  }();
  return env;
}

struct JavaClient {
  JNIEnv* env = javaEnv();
  jclass type = env ? env->FindClass("JavaRoundTrip") : nullptr;
  jmethodID trip = type ? env->GetStaticMethodID(type, "roundTrip", "(J[B)Z") : nullptr;
  jlong handle = 0;
  JavaClient() {
    if (!type || !trip) return;
    jmethodID connect = env->GetStaticMethodID(type, "connect", "()J");
    handle = connect ? env->CallStaticLongMethod(type, connect) : 0;
  }
  JavaClient(JavaClient&& other) noexcept
      : env(other.env), type(other.type), trip(other.trip), handle(other.handle) {
    other.handle = 0;
  }
  JavaClient(const JavaClient&) = delete;
  JavaClient& operator=(const JavaClient&) = delete;
  ~JavaClient() {
    if (!handle) return;
    jmethodID terminate = env->GetStaticMethodID(type, "terminate", "(J)V");
    env->CallStaticVoidMethod(type, terminate, handle);
  }
  bool connected() const { return handle != 0; }
  bool roundTrip(const void* data, int length) {
    jbyteArray bytes = env->NewByteArray(length);
    env->SetByteArrayRegion(bytes, 0, length, static_cast<const jbyte*>(data));
    const bool ok =
        env->CallStaticBooleanMethod(type, trip, handle, bytes) && !env->ExceptionCheck();
    env->DeleteLocalRef(bytes);
    return ok;
  }
};

void javaClient(benchmark::State& state) {
  roundTrips(
      state, functionServer, [] { return JavaClient{}; },
      [](JavaClient& client, const void* data, int length) {
        return client.roundTrip(data, length);
      });
}

void cClient(benchmark::State& state) {
  roundTrips(
      state, functionServer, [] { return FunctionClient{}; },
      [](FunctionClient& client, const void* data, int length) {
        return functionRoundTrip(client.handle, data, length);
      });
}

// The natives' own share of a call: a request refused before it reaches a
// queue, its error written into the slots (no server, no queue manager).
void javaRefused(benchmark::State& state) {
  JNIEnv* env = javaEnv();
  jclass type = env ? env->FindClass("JavaRoundTrip") : nullptr;
  jmethodID refused = type ? env->GetStaticMethodID(type, "refusedPut", "([B)Z") : nullptr;
  const std::string data(kBytes, 'r');
  jbyteArray bytes = refused ? env->NewByteArray(kBytes) : nullptr;
  if (bytes) env->SetByteArrayRegion(bytes, 0, kBytes, reinterpret_cast<const jbyte*>(data.data()));
  bool ok = bytes != nullptr;
  for (auto _ : state) {
    if (ok && !(env->CallStaticBooleanMethod(type, refused, bytes) && !env->ExceptionCheck()))
      ok = false;
  }
  if (bytes) env->DeleteLocalRef(bytes);
  if (type) env->DeleteLocalRef(type);
  if (!ok) state.SkipWithError("the put was not refused");
}

void cRefused(benchmark::State& state) {
  const std::string data(kBytes, 'r');
  bool ok = true;
  for (auto _ : state) {
    if (ok && !functionRefusedPut(data.data(), kBytes)) ok = false;
  }
  if (!ok) state.SkipWithError("the put was not refused");
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("pyljni/java_round_trip_1k", javaClient)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("pyljni/c_round_trip_1k", cClient)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("pyljni/java_refused_put_1k", javaRefused)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("pyljni/c_refused_put_1k", cRefused)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  bench::addComparison("pyljni: 1-KB request and response, Java client | C client",
                       "pyljni/java_round_trip_1k", "pyljni/c_round_trip_1k",
                       bench::Quantity::Time);
  bench::addComparison("pyljni: 1-KB request refused on no connection, Java | C",
                       "pyljni/java_refused_put_1k", "pyljni/c_refused_put_1k",
                       bench::Quantity::Time);
  return true;
}();

}  // namespace
