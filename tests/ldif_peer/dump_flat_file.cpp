// The directory layer's flat-file store on one file: loaded as the LDIF
// file back end loads it, then every object with its values.
#include <cstdio>
#include <memory>
#include <string_view>

#include "dump_format.h"
#include "pylldci/flat_file/flat_file_db.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void printObject(const FFObject& object) {
  const char* dn = object.getDn();
  ldif_peer::printEntry(dn != nullptr ? dn : "");
  FFValueScan scan;
  object.StartValueScan(scan, nullptr);
  const char* name = nullptr;
  bool first = true;
  // The scan answers the DN attribute first; the entry line stands for it.
  while (const char* value = object.NextValue(scan, name)) {
    if (!first || dn == nullptr || value != dn) ldif_peer::printValue(name, value);
    first = false;
  }
  object.EndValueScan(scan);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s file.ldif\n", argv[0]);
    return 2;
  }
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(argv[1], "rb"));
  FlatFileDB store;
  if (!in || !store.LoadStream(nullptr, in.get())) {
    ldif_peer::printStatus(false, in ? "load" : "open");
    return 0;
  }
  for (const FFObject* object = store.head(); object != nullptr; object = object->next())
    printObject(*object);
  ldif_peer::printStatus(true);
  return 0;
}
