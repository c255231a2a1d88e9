#include "zemconv/convert.h"

#include <atomic>

#include "vobcore/accessor_error.h"
#include "vobcore/impl/rep_interface.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemconv/map.h"
#include "zemdata/conversion.h"
#include "zemdata/interfaces.h"
#include "zemfmt/dc_mdr.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMCONV");

namespace {

std::u16string lowered(const VobId& id) { return vobToLower(id.toString()); }

// The input format the caller names must be the map's source format.
void checkInputFormat(ZemMapCacheIntf& cache, const ZemMap& map, const char* inputFormat) {
  const char* name = inputFormat != nullptr ? inputFormat : "";
  const std::u16string text =
      vobToUnicode(name, static_cast<uint32_t>(std::char_traits<char>::length(name)), true);
  const VobId id = VobDataDefDomain::getInstance().parseId(text);
  VobCountRef<VobObject> found = cache.getRep().get(id);
  const auto* def = vobPtrCast<VobDataDef>(found.get());
  if (def == nullptr) VobAccessorError::badCast(*found, VobDataDef::rttiClassInfo());
  if (lowered(def->id()) == lowered(map.getSource().id())) return;
  VobRc rc;
  rc.setRc(ZEMRC_FORMAT_MISMATCH,
           VobInsert::subst("Input message format '%s' does not match the source map format '%s'.",
                            VobTextInsert(def->id().print()),
                            VobTextInsert(map.getSource().id().print())));
  zemThrowRcCore(rc);
}

std::atomic<bool> flatRoad{true};

}  // namespace

void zemSetFlatRoad(bool on) { flatRoad = on; }
bool zemFlatRoadOn() { return flatRoad; }

VobId zemConvert(ZemMapCacheIntf& cache, const VobId& mapId, const ZemDataBuffer& input,
                 ZemDataBuffer& output, bool checkFormat, const char* inputFormat) {
  VOB_TRACE_ENTRY(<< "map(" << mapId.print() << ") cache(" << static_cast<const void*>(&cache)
                  << ") ");
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Loading definitions" << std::flush;
  const ZemCachedMapPtr cached = cache.getMap(mapId, nullptr, nullptr);
  const ZemMap& map = cached->getMap();
  if (checkFormat) checkInputFormat(cache, map, inputFormat);

  const VobFastHeapRef heap = VobFastHeap::create(0);
  const VobId result = map.getTarget().id();
  // The flat road has no operations to trace.
  if (!trc.on(VOB_TRACE_FLOW) && map.convertRecordFlat(input, heap, output)) return result;

  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Parsing input data" << std::flush;
  VobRc rc;
  const ZemDcObjectRef source =
      ZemDcMdr::get().parse(rc, heap, map.getSrcFmt(), input, ZemEncoding(), nullptr, 0, nullptr);
  if (rc.isError()) zemThrowRcCore(rc);

  if (!trc.on(VOB_TRACE_FLOW) && map.convertFlat(source, heap, output)) return result;

  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Converting" << std::flush;
  const ZemDcObjectRef target = map.convert(source, heap, nullptr, nullptr);

  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Formatting output data" << std::flush;
  const ZemDcRef<ZemDcField> field(rc, target);
  if (rc.isError() || !field) {
    if (rc.isOk()) rc.setRc(ZEMRC_INVALID_PARAM, std::string("The target is no field."));
    zemThrowRcCore(rc);
  }
  field->write(rc, output, ZemEncoding(), 0);
  if (rc.isError()) zemThrowRcCore(rc);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << result.print() << std::flush;
  return result;
}
