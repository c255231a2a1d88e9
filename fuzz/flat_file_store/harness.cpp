// The flat-file store's LDIF loader on arbitrary bytes, then look-ups of
// what it loaded.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "pylldci/flat_file/flat_file_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!in) return 0;
  FlatFileDB store;
  store.LoadStream(nullptr, in);
  std::fclose(in);
  for (FFObject* object = store.head(); object; object = object->next()) {
    if (!object->getDn()) continue;
    store.FindObject(object->getDn());
    store.Children(object->getDn());
    store.Subtree(object->getDn());
  }
  return 0;
}
