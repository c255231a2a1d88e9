// The flat roads of maps bound to an XML Schema's types against the DOM
// road, on arbitrary bytes: the sample's order formats, schema and maps are
// imported by the repository tools into a file directory once; byte 0
// picks the record-to-XML or the XML-to-record map, the rest is the input.
// The output with the flat roads on must be the DOM road's: the same bytes,
// or the same error.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "zemconv/convert.h"
#include "zemconv/map_cache.h"
#include "zemutil/data_buffer.h"

namespace {

// The sample's definitions in a directory of this process, removed at exit.
struct SampleDirectory {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz-typed-roads-" + std::to_string(getpid()));
  bool stored = false;

  SampleDirectory() {
    std::filesystem::create_directories(folder);
    const std::string ldif = (folder / "sample.ldif").string();
    std::filesystem::copy_file(VELA_SAMPLES_DIR "/sample.ldif", ldif);
    const std::string import =
        "'" VELA_SAMPLES_DIR "/sample_repository.sh' '" VELA_BINARY_DIR "/bin' file '" + ldif +
        "' cn=context,o=demo 2>'" + (folder / "import.out").string() + "'";
    stored = std::system(import.c_str()) == 0;
    if (!stored) fprintf(stderr, "the import failed; see %s\n", folder.c_str());
    setenv("PYLDIR", ("file://" + ldif + "/cn=context,o=demo").c_str(), 1);
    setenv("PYLNODENAME", "none", 1);
  }
  ~SampleDirectory() {
    std::error_code ignored;
    if (stored) std::filesystem::remove_all(folder, ignored);
  }
};

std::string output(const char16_t* map, const std::string& text, bool flat) {
  zemSetFlatRoad(flat);
  std::string input = text;
  ZemDataBuffer in(input.data(), static_cast<uint32_t>(input.size()));
  ZemDataBuffer out;
  std::string result;
  try {
    zemConvert(zemGetMapCache(), VobMapDefDomain::getInstance().parseId(map), in, out, false,
               nullptr);
    result = std::string(out.getBuffer() ? out.getBuffer() : "", out.getDataLen());
  } catch (const VobError& error) {
    result = "error " + std::to_string(error.getReturnCode()) + ": " + error.getErrorMessage();
  }
  zemSetFlatRoad(true);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SampleDirectory directory;
  if (!directory.stored) abort();
  if (size < 1 || size > 16 * 1024) return 0;
  const char16_t* map = (data[0] & 1) ? u":demo:xmlToOrder" : u":demo:orderToXml";
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string dom = output(map, input, false);
  const std::string flat = output(map, input, true);
  if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "%s\n", dom.c_str());
  if (flat == dom) return 0;
  fprintf(stderr, "flat road:\n%s\nDOM road:\n%s\n", flat.c_str(), dom.c_str());
  abort();
}
