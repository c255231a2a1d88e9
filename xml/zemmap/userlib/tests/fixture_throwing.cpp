// A user function library written in C++ whose code lets exceptions out:
// by variant from its entry function, its Init or a function's Eval.
#include <stdexcept>

#include "zemconv/zemfunlib.h"

#define EXPORT __attribute__((visibility("default")))

namespace {

int32_t throwNumber(ZEMFUNCALL*, ZEMFUNRESULT*) { throw 42; }

#if defined(UFL_THROW_IN_INIT)
int32_t init(ZEMFUNLIB*) { throw std::runtime_error("not ready"); }
#else
constexpr ZEMFUNINIT init = nullptr;
#endif

ZEMFUN kFunctions[] = {
    {ZEMFUN_SIGNATURE, 1, "uflShout", nullptr, throwNumber, 0, 3, 0, nullptr, ZEMVALTYPE_STRING}};
ZEMFUN* kTable[] = {&kFunctions[0], nullptr};
[[maybe_unused]] ZEMFUNLIB kLibrary = {
    ZEMFUNLIB_SIGNATURE, 1, 2, "throwing library", kTable, init, nullptr};

}  // namespace

extern "C" EXPORT int32_t zemFunLibEntry(ZEMFUNLIB** library) {
#if defined(UFL_THROW_IN_ENTRY)
  (void)library;
  throw std::runtime_error("no table today");
#else
  *library = &kLibrary;
  return 1;
#endif
}
