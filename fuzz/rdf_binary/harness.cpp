// The RDF binary form reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "vobcore/rdf/binary.h"
#include "vobutil/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto buffer =
      std::make_unique<std::stringbuf>(std::string(reinterpret_cast<const char*>(data), size));
  VobDataInput in(std::move(buffer));
  try {
    Rdf rdf;
    in >> rdf;
  } catch (const VobError&) {
    // Refused input is the expected outcome.
  }
  return 0;
}
