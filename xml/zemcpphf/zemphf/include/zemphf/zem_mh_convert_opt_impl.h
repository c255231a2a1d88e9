// ZemMhConvertOptImpl: the record behind ZemMsgConvertOptions, read by the
// conversion library (check, then the data-core flags).
#pragma once

#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemphf_export.h"

class ZEMPHF_EXPORT ZemMhConvertOptImpl {
 public:
  explicit ZemMhConvertOptImpl(uint32_t options = 0) : options_(options) {}
  ZemMhConvertOptImpl(const ZemMhConvertOptImpl&) = default;
  ZemMhConvertOptImpl& operator=(const ZemMhConvertOptImpl&) = default;
  ~ZemMhConvertOptImpl() = default;

  void setOptions(uint32_t options) { options_ = options; }
  uint32_t getOptions() const { return options_; }
  void setNsUri(const VobUniString& uri) { nsUri_ = uri; }
  const VobUniString& getNsUri() const { return nsUri_; }
  // The conversion kind: the word masked with 7.
  uint32_t getType() const { return options_ & 7; }
  // Raises 20402 for a kind other than 1, 2 or 4 ("ZemMessage conversion
  // option is invalid: <kind> .") and for a bit conversions refuse
  // ("Unknown message conversion option specified.").
  void check() const;
  // The data-core flags of the switches.
  uint32_t getDcFlags() const;

 private:
  uint32_t options_;
  VobUniString nsUri_;
};
