#include "saq/res1.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace {

struct ResourceClass {
  RES1_DestroyCallback destroy = nullptr;
  std::string name;
};

struct ResourceObject {
  uint32_t classHandle = 0;
  void* object = nullptr;
  uint32_t users = 0;
  bool creatorReleased = false;
};

struct Registry {
  std::mutex mutex;
  std::map<uint32_t, ResourceClass> classes;
  std::map<uint32_t, ResourceObject> objects;
  uint32_t nextClass = 1;
  uint32_t nextObject = 1;
};

// Never destroyed: objects may be dropped from other static destructors.
Registry& registry() {
  static Registry* instance = new Registry;
  return *instance;
}

std::atomic<uint32_t> nextAlias{1};

}  // namespace

int RES1_Register(uint32_t* classHandle, RES1_DestroyCallback destroy, const char* name,
                  uint32_t nameLength) {
  if (classHandle == nullptr || destroy == nullptr || name == nullptr) return RES1_BAD_ARGUMENT;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  std::string wanted(name, nameLength);
  for (const auto& [handle, cls] : reg.classes) {
    if (cls.name == wanted && cls.destroy == destroy) {
      *classHandle = handle;
      return RES1_OK;
    }
  }
  uint32_t handle = reg.nextClass++;
  reg.classes[handle] = ResourceClass{destroy, std::move(wanted)};
  *classHandle = handle;
  return RES1_OK;
}

int RES1_Create(uint32_t* objectHandle, uint32_t classHandle, uint32_t flags, void* object) {
  if (objectHandle == nullptr || object == nullptr || flags != 0) return RES1_BAD_ARGUMENT;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  if (reg.classes.count(classHandle) == 0) return RES1_BAD_HANDLE;
  uint32_t handle = reg.nextObject++;
  reg.objects[handle] = ResourceObject{classHandle, object, 0, false};
  *objectHandle = handle;
  return RES1_OK;
}

int RES1_Use(uint32_t objectHandle, uint32_t classHandle, void** object) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto it = reg.objects.find(objectHandle);
  if (it == reg.objects.end() || it->second.classHandle != classHandle) return RES1_BAD_HANDLE;
  ++it->second.users;
  if (object != nullptr) *object = it->second.object;
  return RES1_OK;
}

int RES1_Drop(uint32_t objectHandle) {
  RES1_DestroyCallback destroy = nullptr;
  void* object = nullptr;
  {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.objects.find(objectHandle);
    if (it == reg.objects.end() || it->second.users == 0) return RES1_BAD_HANDLE;
    if (--it->second.users != 0 || !it->second.creatorReleased) return RES1_OK;
    destroy = reg.classes[it->second.classHandle].destroy;
    object = it->second.object;
    reg.objects.erase(it);
  }
  // Outside the lock: the callback may create or drop other resources.
  destroy(object);
  return RES1_OK;
}

int RES1_Destroy(uint32_t objectHandle) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto it = reg.objects.find(objectHandle);
  if (it == reg.objects.end() || it->second.creatorReleased) return RES1_BAD_HANDLE;
  it->second.creatorReleased = true;
  return RES1_OK;
}

int ANC1_ReserveAlias(uint32_t* alias) {
  if (alias == nullptr) return RES1_BAD_ARGUMENT;
  uint32_t value;
  do {
    value = nextAlias.fetch_add(1, std::memory_order_relaxed);
  } while (value == 0);
  *alias = value;
  return RES1_OK;
}

int ANC1_ReleaseAlias(uint32_t alias) { return alias == 0 ? RES1_BAD_ARGUMENT : RES1_OK; }
