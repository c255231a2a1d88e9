// The functions of the engine under their names, and the operators by
// code. Built once, then only read, from any number of threads.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "functions/func_loader.h"
#include "functions/function.h"
#include "functions/overload_set.h"
#include "vobutil/uni_string.h"

class ZemMpCompiler;

class ZemMpFuncRegistry {
 public:
  static constexpr int kBinaryOperators = 18;
  static constexpr int kUnaryOperators = 5;

  ZemMpFuncRegistry() = default;
  ZemMpFuncRegistry(const ZemMpFuncRegistry&) = delete;
  ZemMpFuncRegistry& operator=(const ZemMpFuncRegistry&) = delete;
  virtual ~ZemMpFuncRegistry() = default;

  // Adds a function under its name and method flag; a second function of
  // the same key makes the entry an overload set.
  virtual void registerFunction(ZemMpFunction& function);
  virtual void registerBinaryOperator(int code, ZemMpFunction& function);
  virtual void registerUnaryOperator(int code, ZemMpFunction& function);

  // The operator of a code (single function or overload set), or null.
  ZemMpFunction* getBinaryOperator(int code) const;
  ZemMpFunction* getUnaryOperator(int code) const;

  // The function a call names, or null with rc set. Compatibility mode
  // matches names in any ASCII letter case. A function name that only
  // exists as a method is found as that method; a name that is neither is
  // a user function of the libraries the compiler's namespace sees, when a
  // compiler is given (a library that fails to load raises its error).
  ZemMpFunction* findFunction(VobRc& rc, const VobUniString& name, bool isMethod,
                              bool compatibility, const ZemMpCompiler* compiler = nullptr) const;
  ZemFunLoader& getFunLoader() const { return *loader_; }

 private:
  struct Entry {
    ZemMpFunction* first = nullptr;
    std::unique_ptr<ZemMpOverloadSet> overloads;
    void add(ZemMpFunction& function);
    ZemMpFunction* get() const { return overloads ? overloads.get() : first; }
  };
  // Names byte by byte, then the function before the method.
  using Key = std::pair<std::string, bool>;

  ZemMpFunction* lookup(const std::string& name, bool isMethod, bool compatibility) const;

  std::map<Key, Entry> functions_;
  std::unique_ptr<ZemFunLoader> loader_ = std::make_unique<ZemFunLoader>();
  std::array<Entry, kBinaryOperators> binary_;
  std::array<Entry, kUnaryOperators> unary_;
};
