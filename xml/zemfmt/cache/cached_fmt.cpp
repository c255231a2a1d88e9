/*
 * Ties a definition to the data that validation prepares for it and to its record plan. The plan
 * is made only after validation has passed, and the destructor frees the data.
 */
#include "zemfmt/cached_fmt.h"

#include "vobutil/trace_stream.h"
#include "zemdata/conversion.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/def_text.h"
#include "zemfmt/record_plan.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEMMDR");

ZemCachedFmtData::~ZemCachedFmtData() = default;

ZemCachedFmt::ZemCachedFmt(const VobDataDef& def) : def_(const_cast<VobDataDef*>(&def)) {
  VOB_TRACE_ENTRY(<< "Def(" << zemDefText(def) << ") ");
  VobRc rc;
  data_ = ZemDcMdr::get().validate(rc, def);
  // A constructor that throws gets no destructor call, so the data is freed here.
  if (rc.isError()) {
    delete data_;
    zemThrowRcCore(rc);
  }
  plan_ = ZemRecordPlan::make(def);
}

ZemCachedFmt::~ZemCachedFmt() { delete data_; }

const VobDataDef& ZemCachedFmt::getDef() const {
  const auto* def = vobPtrCast<VobDataDef>(def_.get());
  if (!def) ZemPtrUtils::raiseError(&def_, '*');
  return *def;
}
