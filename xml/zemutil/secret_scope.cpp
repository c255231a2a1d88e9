/*
 * Keeps one question per thread, put by the innermost scope. Scopes must end in reverse order of
 * creation, since each restores the pair it saved.
 */
#include "zemutil/secret_scope.h"

namespace {

struct Current {
  ZemSecretScope::Ask ask = nullptr;
  const void* owner = nullptr;
  bool asking = false;
};

thread_local Current current;

}  // namespace

ZemSecretScope::ZemSecretScope(Ask ask, const void* owner) noexcept
    : previousAsk_(current.ask), previousOwner_(current.owner) {
  current.ask = ask;
  current.owner = owner;
}

ZemSecretScope::~ZemSecretScope() {
  current.ask = previousAsk_;
  current.owner = previousOwner_;
}

bool ZemSecretScope::secret() noexcept {
  // An ask function that calls secret() again gets false instead of recursing.
  if (current.ask == nullptr || current.asking) return false;
  current.asking = true;
  const bool answer = current.ask(current.owner);
  current.asking = false;
  return answer;
}
