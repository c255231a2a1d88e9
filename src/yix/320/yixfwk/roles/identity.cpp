#include <mutex>
#include <vector>

#include "yixfw320/yix_component.h"

namespace {

// Configuration names live as long as the connector's tree, and a tree is
// loaded a few times at most, so the table stays small.
std::mutex& identityMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<const KString*>& identities() {
  static std::vector<const KString*> table;
  return table;
}

}  // namespace

uint32_t yixIdentityOf(const KString* name) {
  if (!name) return 0;
  std::lock_guard<std::mutex> lock(identityMutex());
  auto& table = identities();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == name) return static_cast<uint32_t>(i + 1);
  table.push_back(name);
  return static_cast<uint32_t>(table.size());
}

const KString* yixNameOfIdentity(uint32_t identity) {
  std::lock_guard<std::mutex> lock(identityMutex());
  const auto& table = identities();
  return identity == 0 || identity > table.size() ? nullptr : table[identity - 1];
}
