// DTD text read into models, merged and written again. The input holds one
// or two DTD texts for the root "a", separated by a line "%%". The merged
// model's text must read back without error.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vobcore/repository.h"
#include "vobutil/error.h"
#include "xerces_dtd_leaks.h"  // reproducers/broken_content_model, broken_mixed_content
#include "zemfmt/dtd_model.h"

namespace {

// A directory of nothing but its context: the models never read from
// their repository.
VobRepository& repository() {
  static VobRepository* rep = [] {
    char pattern[] = "/tmp/zemdtd-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    const std::string path = std::string(pattern) + "/empty.ldif";
    std::ofstream(path) << "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
                           "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                           "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
                           "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
                           "commonroot: dc=test\nnamespace: fuzz\n";
    static std::string folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
    return new VobRepository("file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test");
  }();
  return *rep;
}

void read(ZemDtdModel& model, const std::string& dtd) {
  try {
    model.createFromDtd(repository(), "a", dtd.c_str());
  } catch (const VobError&) {
    // What was read before the error stays in the model.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (input.find('\0') != std::string::npos) return 0;
  const size_t split = input.find("\n%%\n");
  ZemDtdModel first;
  ZemDtdModel second;
  read(first, input.substr(0, split));
  if (split != std::string::npos) read(second, input.substr(split + 4));
  first.merge(second);
  const std::string text = first.format();
  try {
    ZemDtdModel again;
    again.createFromDtd(repository(), "a", text.c_str());
    again.format();
  } catch (const VobError& error) {
    fprintf(stderr, "%s\n%s\n", error.getErrorMessage(), text.c_str());
    abort();
  }
  return 0;
}
