// The message-editor INI reader on arbitrary files: parsed, every
// definition built with its filter paths and discriminator, and the
// dictionary entry texts read back. Refusals are expected; crashes, leaks
// and unbounded work are not.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "dict_entries.h"
#include "ini_reader.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (vobInitMsgFormatApi(), true);
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    VobQelIniFileReader reader;
    std::istringstream in(text);
    for (auto it = reader.read(in, "fuzz.ini"); it->hasCurrent(); it->next()) {
      it->filterPaths();
      if (it->hasDiscriminator()) it->discriminator();
    }
  } catch (const VobError&) {
    // Refused input is the expected outcome.
  }
  // Each line as a stored dictionary entry of every kind.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    VobQelVariantEntry variant;
    VobQelRowFilterEntry row;
    VobQelColumnFilterEntry column;
    for (VobQelDictEntry* entry :
         {static_cast<VobQelDictEntry*>(&variant), static_cast<VobQelDictEntry*>(&row),
          static_cast<VobQelDictEntry*>(&column)}) {
      try {
        entry->fromText(line);
        entry->toText();
      } catch (const VobStringTokenizer::TokenError&) {
      }
    }
  }
  return 0;
}
