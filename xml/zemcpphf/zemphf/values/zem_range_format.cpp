/*
 * Carries ranges to and from the core's ZemUtRange with both bounds unchanged, and implements
 * ZemFieldFormat on a small heap object holding one format value. Copies get their own object, so
 * assigning to the source later does not affect them.
 */
#include "zemdom/schema_util.h"
#include "zemphf/zem_field_format.h"
#include "zemphf/zem_range.h"

ZemRange::ZemRange(const ZemUtRange& range) : min_(range.getMin()), max_(range.getMax()) {}
ZemRange::operator ZemUtRange() const { return ZemUtRange(min_, max_); }

struct ZemFieldFormat::Rep {
  Format format;
};

ZemFieldFormat::ZemFieldFormat(Format format) : rep_(new Rep{format}) {}
ZemFieldFormat::ZemFieldFormat(const ZemFieldFormat& other) : rep_(new Rep{other.getFormat()}) {}
ZemFieldFormat& ZemFieldFormat::operator=(const ZemFieldFormat& other) {
  if (this != &other) rep_->format = other.getFormat();
  return *this;
}
ZemFieldFormat::~ZemFieldFormat() { delete rep_; }
ZemFieldFormat::Format ZemFieldFormat::getFormat() const { return rep_->format; }
