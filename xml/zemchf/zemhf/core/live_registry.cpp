#include "core/live_registry.h"

#include <mutex>
#include <unordered_map>

namespace zemhf {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<const void*, BlockKind> blocks;
};

Registry& registry() {
  // Never destroyed: handles may still be closed while the process ends.
  static Registry* const instance = new Registry;
  return *instance;
}

}  // namespace

void enterBlock(const void* block, BlockKind kind) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.blocks[block] = kind;
}

bool retireBlock(const void* block) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.blocks.erase(block) != 0;
}

bool changeBlockKind(const void* block, BlockKind from, BlockKind to) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto found = r.blocks.find(block);
  if (found == r.blocks.end() || found->second != from) return false;
  found->second = to;
  return true;
}

BlockKind blockKind(const void* block) {
  if (!block) return BlockKind::NONE;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto found = r.blocks.find(block);
  return found == r.blocks.end() ? BlockKind::NONE : found->second;
}

}  // namespace zemhf
