// The schema recognizer on arbitrary files: the document pass, then the
// DTD pass over the same bytes, as the XML Schema import tool runs them.
// Parser errors and refused entities are expected; crashes, reads of
// anything outside the input and unbounded work are not.
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "schema_recognizer.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"

// Xerces-C 3.2 loses a record for every external DTD subset it reads. Its
// library has no frame pointers, so only full unwinding shows the frame the
// suppression names.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:xercesc_3_2::XMLScanner::scanProlog\n";
}
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

namespace {

void pass(VobSchemaRecognizer& recognizer, const std::string& bytes, bool dtd) {
  try {
    recognizer.reset();
    recognizer.parse(bytes.data(), bytes.size(), u"fuzz.xsd", dtd);
  } catch (const VobSchemaRecognizer::VobParserExc&) {
  } catch (const xercesc::SAXParseException&) {
  } catch (const xercesc::XMLException&) {
  } catch (const VobError&) {
    // A refused entity.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (zemDomInit(), true);
  (void)started;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  VobSchemaRecognizer recognizer(u"");
  pass(recognizer, bytes, false);
  pass(recognizer, bytes, true);
  recognizer.prefix();
  return 0;
}
