// The traffic client's command line: words split at newlines, read into
// settings. A refusal is written, a run is taken only with nothing written,
// and what is taken keeps the bounds the run relies on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_words.h"
#include "traffic_settings.h"
#include "value_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWords line("hozclnt", data, size, 64);
  char* text = nullptr;
  size_t length = 0;
  std::FILE* errors = open_memstream(&text, &length);
  if (!errors) return 0;
  hozclnt::TrafficSettings settings;
  const hozclnt::ReadOutcome outcome =
      hozclnt::readTrafficCommandLine(line.argc(), line.argv(), settings, errors);
  std::fclose(errors);
  const bool quiet = length == 0;
  std::free(text);
  if (outcome == hozclnt::ReadOutcome::Run) {
    if (!quiet) std::abort();
    // A message is made whole in memory: no size past 1 GiB is run.
    if (settings.minSize < 256 || settings.maxSize < 256 || settings.minSize > (1 << 30) ||
        settings.maxSize > (1 << 30) || settings.count < -1 || settings.setSize < 0 ||
        settings.timeoutMillis < 0 || settings.minWait < 0 || settings.maxWait < 0)
      std::abort();
  }
  if (outcome == hozclnt::ReadOutcome::Errors && quiet) std::abort();
  // Each word alone as a form: a count within what the separators allow.
  for (const std::string& w : line.words()) {
    const int n = hozclnt::numbersInForm(w.c_str(), "-::", hozclnt::NumberKind::Decimal);
    if (n < 0 || n > 4) std::abort();
  }
  return 0;
}
