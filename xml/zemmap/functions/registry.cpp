/*
 * Stores functions under a pair of name and method flag, stores operators in arrays indexed by
 * code, and answers the lookups made for calls. Registration fills the entries through Entry::add,
 * and a lookup hands out either the lone function of an entry or its overload set. findFunction
 * tries the registered names first and asks the library loader last. Entries hold plain pointers,
 * so a registered function must stay alive as long as a lookup can return it.
 */
#include "functions/registry.h"

#include "compiler/compiler.h"
#include "userlib/user_func.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemconv/map_cache_intf.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
// Folds only A to Z, by adding 32 ('A' is 65, 'a' is 97), so the result does not depend on the
// locale; all other bytes must be equal.
bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

void ZemMpFuncRegistry::Entry::add(ZemMpFunction& function) {
  if (first == nullptr) {
    first = &function;
    return;
  }
  // The first function goes in ahead of the new one, so the set receives its members in
  // registration order.
  if (!overloads) {
    overloads = std::make_unique<ZemMpOverloadSet>();
    overloads->add(*first);
  }
  overloads->add(function);
}

void ZemMpFuncRegistry::registerFunction(ZemMpFunction& function) {
  function.setOperator(false);
  functions_[Key(function.getName(), function.isMethod())].add(function);
}

void ZemMpFuncRegistry::registerBinaryOperator(int code, ZemMpFunction& function) {
  // The code indexes a fixed array, so it must lie in 0 to 17.
  ZEM_CHECK(code >= 0 && code < kBinaryOperators, __FILE__);
  Entry& entry = binary_[static_cast<size_t>(code)];
  entry.add(function);
  function.setOperator(true);
  // From the second function on this is the overload set, which needs the mark itself because
  // callers are given the set, not its members.
  entry.get()->setOperator(true);
}

void ZemMpFuncRegistry::registerUnaryOperator(int code, ZemMpFunction& function) {
  ZEM_CHECK(code >= 0 && code < kUnaryOperators, __FILE__);
  Entry& entry = unary_[static_cast<size_t>(code)];
  entry.add(function);
  function.setOperator(true);
  entry.get()->setOperator(true);
}

ZemMpFunction* ZemMpFuncRegistry::getBinaryOperator(int code) const {
  // A code out of range gives null, just like a code nobody registered.
  return code >= 0 && code < kBinaryOperators ? binary_[static_cast<size_t>(code)].get() : nullptr;
}

ZemMpFunction* ZemMpFuncRegistry::getUnaryOperator(int code) const {
  return code >= 0 && code < kUnaryOperators ? unary_[static_cast<size_t>(code)].get() : nullptr;
}

ZemMpFunction* ZemMpFuncRegistry::lookup(const std::string& name, bool isMethod,
                                         bool compatibility) const {
  if (!compatibility) {
    const auto found = functions_.find(Key(name, isMethod));
    return found == functions_.end() ? nullptr : found->second.get();
  }
  // Scans in key order, so among names that differ only in case the lowest by bytes wins: "Trim"
  // before "trim".
  for (const auto& [key, entry] : functions_) {
    if (key.second == isMethod && equalsIgnoringAsciiCase(key.first, name)) return entry.get();
  }
  return nullptr;
}

ZemMpFunction* ZemMpFuncRegistry::findFunction(VobRc& rc, const VobUniString& name, bool isMethod,
                                               bool compatibility,
                                               const ZemMpCompiler* compiler) const {
  const std::string text = name.toString();
  if (ZemMpFunction* found = lookup(text, isMethod, compatibility)) return found;
  if (isMethod) {
    rc.setRc(ZEMRC_INVALID_MAP, VobInsert::subst("Unknown method '%s.'", VobTextInsert(text)));
    return nullptr;
  }
  // A member called with function syntax: the compiler supplies the receiver.
  if (ZemMpFunction* member = lookup(text, true, compatibility)) return member;
  if (compiler != nullptr) {
    // A cache that keeps nothing (validation) builds libraries from their
    // stored definitions.
    ZemMapCacheIntf& context = compiler->getContext();
    try {
      return &loader_->getFun(name.toUString(), context.getRep(), compiler->getScope(),
                              compatibility, !context.isRuntimeCache());
    } catch (const VobErrorFull& error) {
      // An invalid-map error from the loader counts as a name not found and ends in the message
      // below; other codes go on to the caller.
      if (error.getReturnCode() != ZEMRC_INVALID_MAP) throw;
    }
  }
  rc.setRc(ZEMRC_INVALID_MAP, VobInsert::subst("Unknown function '%s'.", VobTextInsert(text)));
  return nullptr;
}
