// ZemDcCompareParams: how texts are trimmed before they are compared, and
// the time zone assumed for a date or time that has none.
#pragma once
#include "vobutil/uni_string.h"
#include "zemdata/object.h"

class ZemDcTimeZone;

class ZEM_EXPORT ZemDcCompareParams {
 public:
  // The zone defaults to the shared UTC zone; justification NONE, pad 0.
  explicit ZemDcCompareParams(const ZemDcRef<ZemDcTimeZone>& zone = defaultZone());
  ZemDcCompareParams(VobUniString::Justify justify, char16_t pad);
  ZemDcCompareParams(const ZemDcCompareParams& other);
  ZemDcCompareParams& operator=(const ZemDcCompareParams& other);
  ~ZemDcCompareParams();

  void setDefaultTimeZone(const ZemDcRef<ZemDcTimeZone>& zone);
  const ZemDcRef<ZemDcTimeZone>& getDefaultTimeZone() const;
  void setJustifyAndPad(VobUniString::Justify justify, char16_t pad) {
    justify_ = justify;
    pad_ = pad;
  }
  VobUniString::Justify getJustify() const { return justify_; }
  char16_t getPad() const { return pad_; }

  // The given parameters, or the default ones for null.
  static const ZemDcCompareParams& getActual(const ZemDcCompareParams* params);
  // The process-wide default: UTC, no justification, pad 0.
  static const ZemDcCompareParams& getDefault();

 private:
  static const ZemDcRef<ZemDcTimeZone>& defaultZone();

  // Held by pointer so the header needs no complete zone type.
  ZemDcRef<ZemDcTimeZone>* zone_;
  VobUniString::Justify justify_ = VobUniString::NONE;
  char16_t pad_ = 0;
};
