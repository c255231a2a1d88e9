// What the stack machine sees of a compiled map while it runs it.
#pragma once
#include "machine/map_context.h"
#include "zemconv/map.h"

class ZemMapRun : public ZemMpMapContext {
 public:
  explicit ZemMapRun(const ZemMap& map) : map_(map) {}
  const ZemMap& getOwner() const { return map_; }

  std::string getMapName() const override;
  VobId getScope() const override;
  int32_t getVersion() const override;
  VobUniString getActionText(int32_t index) const override;
  ZemDcObjectRef createTarget(VobRc& rc, const VobFastHeapRef& heap) override;

  // The map the machine runs, or null (an expression, or no run).
  static const ZemMap* runningMap(const ZemMpVm& vm);

 private:
  const ZemMap& map_;
};
