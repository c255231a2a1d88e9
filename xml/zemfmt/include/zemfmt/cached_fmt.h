// A cached format: a message-format definition with the data prepared from
// it when it was validated and, for a flat record layout, its parse plan.
// Containers built from it and the format cache share it through
// thread-safe counted pointers; nothing in it changes after construction.
#pragma once
#include <memory>

#include "vobcore/count_ref.h"
#include "vobmf/data_def.h"
#include "zemmdr_export.h"
#include "zemutil/ref_count.h"

class ZemRecordPlan;

// The base of prepared data.
class ZEMMDR_EXPORT ZemCachedFmtData {
 public:
  ZemCachedFmtData() = default;
  ZemCachedFmtData(const ZemCachedFmtData&) = default;
  ZemCachedFmtData& operator=(const ZemCachedFmtData&) = default;
  virtual ~ZemCachedFmtData();
};

class ZEMMDR_EXPORT ZemCachedFmt : public ZemTSRefCountBase {
 public:
  // Validates the definition and keeps what validation prepared; a
  // definition that does not validate raises its return code.
  explicit ZemCachedFmt(const VobDataDef& def);
  ZemCachedFmt(const ZemCachedFmt&) = delete;
  ZemCachedFmt& operator=(const ZemCachedFmt&) = delete;
  ~ZemCachedFmt() override;

  const VobDataDef& getDef() const;
  const ZemCachedFmtData* getData() const { return data_; }
  // The parse plan of a flat record layout, else null.
  const ZemRecordPlan* getPlan() const { return plan_.get(); }

 private:
  VobCountRef<VobObject> def_;
  ZemCachedFmtData* data_ = nullptr;
  std::unique_ptr<const ZemRecordPlan> plan_;
};

using ZemCachedFmtPtr = ZemTSRefCountPtr<ZemCachedFmt>;
