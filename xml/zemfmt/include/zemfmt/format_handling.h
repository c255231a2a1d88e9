// ZemFormatHandling: the door through which the system parses, formats and
// checks record messages. Each call builds its own actor and destroys it
// before returning. The record engine reads and writes in the code page of
// the definition; UTF-16 messages are converted around it.
#pragma once
#include <ostream>
#include <string>

#include "vobmf/data_def.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/raw_field.h"
#include "zemmdr_export.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

class ZemCachedFmtData;

class ZEMMDR_EXPORT ZemFormatHandling {
 public:
  // Reads a record message into a new container tree on the heap; the whole
  // input must be taken ("Extra data in message." otherwise). UTF-16 input
  // is converted to the definition's code page first. The encoding the
  // message was in goes to `used` when given. A definition that is not a
  // record definition gives an empty reference.
  static ZemDcRef<ZemDcRawField> parse(const ZemCachedFmtPtr& format, const ZemDataBuffer& input,
                                       const ZemEncoding& encoding, std::ostream* debug,
                                       unsigned int options, const VobFastHeapRef& heap,
                                       ZemEncoding* used);
  // Writes the tree into the output from its first byte, in the encoding
  // (UTF-16 with a byte-order mark when it asks for UTF-16).
  static void format(const ZemDcRef<ZemDcRawField>& tree, ZemDataBuffer& output,
                     const ZemEncoding& encoding, unsigned int options);

  // Checks a record format definition; the first problem raises. The
  // prepared data of a record definition is null.
  static ZemCachedFmtData* validate(const VobDataDef& def);

  // Whether the encoding asks for UTF-16. Input in the other order than
  // the machine's raises "Unsupported byte order is specified for
  // Unicode." (20005); output in the other order is written swapped, and
  // `swapped` (when given) says so. Without `swapped`, output in the other
  // order raises the same text with 20006.
  static bool isUnicode(const ZemEncoding& encoding, bool parsing, bool* swapped = nullptr);
  // Raises a failure of the road itself (layer 110, 20005 when parsing,
  // 20006 when formatting) naming parse or format.
  [[noreturn]] static void raiseRoadError(const char* message, bool parsing);
  // The encoding a parsed message was in: the caller's when it names a
  // code page, else the definition's code page (or the machine's); byte
  // order 2 or 3, and "UTF-16LE"/"UTF-16BE" as "UTF-16" with its order.
  static ZemEncoding usedEncoding(const ZemEncoding& given, const VobDataDef& root);
};

// The code page a record definition names, or empty when it has none or
// names the machine's.
ZEMMDR_EXPORT std::u16string zemDefCodepage(const VobDataDef& def);
