#include "records/opt_checks.h"

#include <cstring>
#include <string>

#include "core/raise.h"
#include "core/text_cut.h"
#include "vobutil/trace_stream.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace zemhf {
namespace {

constexpr const char* kSignature = "Invalid value of the Signature field.";
constexpr const char* kVersion = "Invalid value of the Version field.";
constexpr const char* kReserved = "Reserved argument must be set to 0.";
constexpr const char* kMsgOptions = "The ZEMMSGOPT structure has an invalid Options value.";

[[noreturn]] void raiseOptions(const std::string& detail, const char* function, int line) {
  raise(ZEMRC_INVALID_OPTIONS, detail, function, line);
}

// The encoding rule of version-2 message and write-out records.
void checkEncoding(const ZEMENC& encoding, const uint32_t (&reserved)[2], const char* function) {
  if ((encoding.Version == 1 && encoding.ByteOrder != 0) || reserved[0] != 0 || reserved[1] != 0)
    raise(ZEMRC_INVALID_ENCODING, kReserved, function, __LINE__);
}

}  // namespace

void zemMhCheckOpt(const ZEMFLDOPT* opt, uint32_t allowedFlags, uint32_t allowedProperty) {
  static constexpr const char* function = "zemMhCheckOpt";
  if (!opt) return;
  if (opt->Signature != ZEMFLDOPT_SIGNATURE) raiseOptions(kSignature, function, __LINE__);
  if (opt->Version < 1 || opt->Version > 3) raiseOptions(kVersion, function, __LINE__);
  constexpr const char* kOptions = "The ZEMFLDOPT structure has an invalid Options value.";
  const uint32_t mode = opt->Options & 0xF;
  if ((opt->Options & ~0xFFu) != 0 || (mode != 0 && mode != ZEMFLDOPT_EXACT &&
                                       mode != ZEMFLDOPT_SEARCH && mode != ZEMFLDOPT_UNIQUE))
    raiseOptions(kOptions, function, __LINE__);
  if (opt->Version != 3) return;
  const uint32_t flags = opt->Options & 0xF0;
  if ((flags & ~allowedFlags) != 0 || (flags & (ZEMFLDOPT_MILLISECONDS | ZEMFLDOPT_MICROSECONDS)) ==
                                          (ZEMFLDOPT_MILLISECONDS | ZEMFLDOPT_MICROSECONDS))
    raiseOptions(kOptions, function, __LINE__);
  if (opt->Property != 0 && opt->Property != allowedProperty)
    raiseOptions("Invalid value of the Property field.", function, __LINE__);
}

void zemMhCheckOpt(const ZEMMSGOPT* opt) {
  static constexpr const char* function = "zemMhCheckOpt";
  if (!opt) return;
  if (opt->Signature != ZEMMSGOPT_SIGNATURE) raiseOptions(kSignature, function, __LINE__);
  if (opt->Version < 1 || opt->Version > 3) raiseOptions(kVersion, function, __LINE__);
  if ((opt->Options & 0xFFFFF000u) != 0) raiseOptions(kMsgOptions, function, __LINE__);
  const uint32_t type = opt->Options & 0x1B;
  if (type != 0 && type != ZEMMSGOPT_STANDALONE && type != ZEMMSGOPT_MDR && type != ZEMMSGOPT_ANY &&
      type != ZEMMSGOPT_FORMAT_NAME)
    raiseOptions("ZemMessage message type is invalid: " + std::to_string(type) + " .", function,
                 __LINE__);
  if (opt->Version == 3) {
    if (opt->NsUriLen < -1)
      raiseOptions("Invalid string length of " + std::to_string(opt->NsUriLen), function, __LINE__);
    if (opt->NsUriLen > 0 && !opt->NsUri)
      raiseOptions("Non-zero length specified for null string pointer.", function, __LINE__);
  }
  if (opt->Version >= 2) checkEncoding(opt->Encoding, opt->Reserved, function);
}

void zemMhCheckOpt(const ZEMEXTOPT* opt) {
  static constexpr const char* function = "zemMhCheckOpt";
  if (!opt) return;
  if (opt->Signature != ZEMEXTOPT_SIGNATURE) raiseOptions(kSignature, function, __LINE__);
  if (opt->Version < 1 || opt->Version > 2) raiseOptions(kVersion, function, __LINE__);
  if ((opt->Options & ~0x3u) != 0)
    raiseOptions("The ZEMEXTOPT structure has an invalid Options value.", function, __LINE__);
  if (opt->Version == 2) checkEncoding(opt->Encoding, opt->Reserved, function);
}

void zemMhCheckOpt(const ZEMINITOPT* opt) {
  static constexpr const char* function = "zemMhCheckOpt";
  if (!opt) return;
  if (opt->Signature != ZEMINITOPT_SIGNATURE) raiseOptions(kSignature, function, __LINE__);
  if (opt->Version != 1) raiseOptions(kVersion, function, __LINE__);
  if (opt->Options > 1)
    raiseOptions("The ZEMINITOPT structure has an invalid Options value.", function, __LINE__);
}

uint32_t getGOptVal(const ZEMMSGOPT* opt, bool forCreate) {
  zemMhCheckOpt(opt);
  if (!opt || opt->Options == 0) return 0xFFFFFFFFu;
  const uint32_t refused = forCreate ? ZEMMSGOPT_PRESERVE_XML_SPACES : 0x20u;
  if ((opt->Options & refused) != 0) raiseOptions(kMsgOptions, "getGOptVal", __LINE__);
  return opt->Options;
}

uint32_t getExOptVal(const ZEMEXTOPT* opt) {
  if (!opt) return 0;
  zemMhCheckOpt(opt);
  return opt->Options;
}

void extractEncoding(ZemEncoding& encoding, const ZEMENC& record) {
  if (record.CodePage[0] != '\0') {
    char codePage[sizeof(record.CodePage) + 1];
    copyCut(codePage, sizeof(record.CodePage),
            std::string_view(record.CodePage, strnlen(record.CodePage, sizeof(record.CodePage))));
    encoding.setCodePage(codePage);
  }
  if (record.Version >= 2)
    encoding.setByteOrder(static_cast<ZemEncoding::ByteOrder>(record.ByteOrder));
}

uint32_t fieldOptions(const ZEMFLDOPT* opt) { return opt ? opt->Options : 0; }
uint32_t fieldFormat(const ZEMFLDOPT* opt) { return opt && opt->Version >= 2 ? opt->Format : 0; }
uint32_t fieldProperty(const ZEMFLDOPT* opt) {
  return opt && opt->Version >= 3 ? opt->Property : 0;
}
bool hasFlag(const ZEMFLDOPT* opt, uint32_t flag) { return (fieldOptions(opt) & flag) != 0; }

bool chkZemError(const ZEMERROR* error) {
  VOB_TRACE_ENTRY(<< "error(" << static_cast<const void*>(error) << ") ");
  const char* why = nullptr;
  if (!error) {
    why = "Pointer is NULL.";
  } else if (error->Version == 1) {
    // Read through the version-1 layout: only its 872 bytes exist.
    ZEMERROR_V1 v1;
    std::memcpy(&v1, error, sizeof v1);
    if (v1.Signature != ZEMERROR_SIGNATURE || v1.Error.Signature != ZEMERRORINFO_SIGNATURE ||
        v1.Secondary.Signature != ZEMERRORINFO_SIGNATURE)
      why = "Invalid value of the Signature field.";
    else if (v1.Error.Version != 1 || v1.Secondary.Version != 1)
      why = "Invalid value of the Version field.";
  } else if (error->Signature != ZEMERROR_SIGNATURE ||
             error->Error.Signature != ZEMERRORINFO_SIGNATURE ||
             error->Secondary.Signature != ZEMERRORINFO_SIGNATURE) {
    why = "Invalid value of the Signature field.";
  } else if (error->Version != 2 || error->Error.Version != 2 || error->Secondary.Version != 2) {
    why = "Invalid value of the Version field.";
  }
  if (why && trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - " << why << std::flush;
  return why == nullptr;
}

}  // namespace zemhf
