// The flat-file store's LDIF loader on arbitrary bytes, look-ups of what it
// loaded, and the promise of the save: what the store writes back, a load
// reads again, with as many objects.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pylldci/flat_file/flat_file_db.h"

namespace {

// One file of this process, rewritten for every input and removed at exit.
struct StoreFile {
  StoreFile() {
    path = std::string(P_tmpdir) + "/flat_file_fuzz_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) std::abort();
    close(fd);
  }
  ~StoreFile() { unlink(path.c_str()); }
  std::string path;
};

const std::string& storePath() {
  static const StoreFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* out = std::fopen(storePath().c_str(), "wb");
  if (!out) return 0;
  const bool written = std::fwrite(data, 1, size, out) == size;
  if (std::fclose(out) != 0 || !written) return 0;
  FlatFileDB store;
  if (!store.Load(nullptr, storePath().c_str(), nullptr)) return 0;
  for (FFObject* object = store.head(); object; object = object->next()) {
    if (!object->getDn()) continue;
    store.FindObject(object->getDn());
    store.Children(object->getDn());
    store.Subtree(object->getDn());
  }
  if (!store.Save(true, nullptr)) return 0;
  FlatFileDB again;
  if (!again.Load(nullptr, storePath().c_str(), nullptr) || again.count() != store.count())
    std::abort();
  return 0;
}
