/*
 * Converts one input buffer through a cached map, by the shortest road that accepts it. zemConvert
 * offers the raw input to two flat conversions, then parses it and offers the source tree to a
 * third, and otherwise converts to a target tree that writes itself. The trees of one call share a
 * heap made for that call. An error code from parsing or writing is thrown, so a normal return
 * means that one road has written the output.
 */
#include "zemconv/convert.h"

#include <atomic>
#include <cstring>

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
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMCONV");

namespace {

// Ids are compared in this form, so that two which differ only in case count as the same.
std::u16string lowered(const VobId& id) { return vobToLower(id.toString()); }

// The input format the caller names must be the map's source format.
void checkInputFormat(ZemMapCacheIntf& cache, const ZemMap& map, const char* inputFormat) {
  // A null name is parsed as an empty text, since length() must not be given a null pointer.
  const char* name = inputFormat != nullptr ? inputFormat : "";
  const std::u16string text =
      vobToUnicode(name, static_cast<uint32_t>(std::char_traits<char>::length(name)), true);
  const VobId id = VobDataDefDomain::getInstance().parseId(text);
  VobCountRef<VobObject> found = cache.getRep().get(id);
  const auto* def = vobPtrCast<VobDataDef>(found.get());
  if (def == nullptr) VobAccessorError::badCast(*found, VobDataDef::rttiClassInfo());
  // The id compared is that of the definition found, not the caller's text.
  if (lowered(def->id()) == lowered(map.getSource().id())) return;
  VobRc rc;
  rc.setRc(ZEMRC_FORMAT_MISMATCH,
           VobInsert::subst("Input message format '%s' does not match the source map format '%s'.",
                            VobTextInsert(def->id().print()),
                            VobTextInsert(map.getSource().id().print())));
  zemThrowRcCore(rc);
}

// Atomic, so that one thread may set it while others read it.
std::atomic<bool> flatRoad{true};

// The general road's last step: the target tree writes itself.
void writeTarget(const ZemDcObjectRef& target, ZemDataBuffer& output) {
  VobRc rc;
  const ZemDcRef<ZemDcField> field(rc, target);
  if (rc.isError() || !field) {
    // The cast can yield no field without reporting an error; a code is set here so that a success
    // is not thrown.
    if (rc.isOk()) rc.setRc(ZEMRC_INVALID_PARAM, std::string("The target is no field."));
    zemThrowRcCore(rc);
  }
  // The flat plan chooses its writer options and encoding for this very call, with an empty
  // encoding and options 0. Other arguments here would make the two roads write different bytes.
  field->write(rc, output, ZemEncoding(), 0);
  if (rc.isError()) zemThrowRcCore(rc);
}

ZemDcObjectRef parseSource(const ZemMap& map, const ZemDataBuffer& input,
                           const VobFastHeapRef& heap) {
  VobRc rc;
  const ZemDcObjectRef source =
      ZemDcMdr::get().parse(rc, heap, map.getSrcFmt(), input, ZemEncoding(), nullptr, 0, nullptr);
  if (rc.isError()) zemThrowRcCore(rc);
  return source;
}

#ifdef ZEM_DUAL_ROAD
// The dual-road build (CMake option VELA_DUAL_ROAD, on in the sanitized
// test build): a conversion that took a flat road runs the general road
// too, which must succeed and write the same bytes in the same encoding,
// or the conversion raises an internal error. Every test that converts
// through a flat map then proves the road equal to the general one.
void proveFlatRoad(const ZemMap& map, const ZemDataBuffer& input, const ZemDataBuffer& flat) {
  // The second run has its own heap and buffer, so it leaves the flat output untouched.
  const VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDataBuffer general;
  bool failed = false;
  try {
    writeTarget(map.convert(parseSource(map, input, heap), heap, nullptr, nullptr), general);
  } catch (const VobError&) {
    // The flat road has already succeeded on this input, so an error here counts as a difference.
    failed = true;
  } catch (const VobRc&) {
    failed = true;
  }
  const char* written = flat.getEncoding().getCodePage();
  const char* expected = general.getEncoding().getCodePage();
  // The order matters: lengths are compared before the bytes, so memcmp stays inside both buffers.
  // Outputs of 10 and 12 bytes differ without a byte being read.
  const bool same = !failed && flat.getDataLen() == general.getDataLen() &&
                    std::memcmp(flat.getBuffer(), general.getBuffer(), flat.getDataLen()) == 0 &&
                    std::strcmp(written ? written : "", expected ? expected : "") == 0;
  if (!same)
    zemThrowCheck("the flat road writes what the general road writes", __LINE__, "zemconv/convert");
}
#endif

}  // namespace

void zemSetFlatRoad(bool on) { flatRoad = on; }
bool zemFlatRoadOn() { return flatRoad; }

VobId zemConvert(ZemMapCacheIntf& cache, const VobId& mapId, const ZemDataBuffer& input,
                 ZemDataBuffer& output, bool checkFormat, const char* inputFormat) {
  VOB_TRACE_ENTRY(<< "map(" << mapId.print() << ") cache(" << static_cast<const void*>(&cache)
                  << ") ");
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Loading definitions" << std::flush;
  // Held until the return, because the map and the result id below are references reached through
  // it.
  const ZemCachedMapPtr cached = cache.getMap(mapId, nullptr, nullptr);
  const ZemMap& map = cached->getMap();
  if (checkFormat) checkInputFormat(cache, map, inputFormat);

  const VobFastHeapRef heap = VobFastHeap::create(0);
  const VobId& result = map.getTargetId();
  // The flat road has no operations to trace.
  const bool flatAllowed = !trc.on(VOB_TRACE_FLOW);
  // The first attempt to return true ends the search, and the input is then never parsed into a
  // tree.
  bool flat = flatAllowed && (map.convertXmlFlat(input, heap, output) ||
                              map.convertRecordFlat(input, heap, output));
  if (!flat) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Parsing input data" << std::flush;
    const ZemDcObjectRef source = parseSource(map, input, heap);
    // This road starts from the parsed source, so it comes after the two that read raw input; if
    // it declines, the same tree serves the general conversion.
    flat = flatAllowed && map.convertFlat(source, heap, output);
    if (!flat) {
      if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Converting" << std::flush;
      const ZemDcObjectRef target = map.convert(source, heap, nullptr, nullptr);
      if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Formatting output data" << std::flush;
      writeTarget(target, output);
    }
  }
#ifdef ZEM_DUAL_ROAD
  if (flat) proveFlatRoad(map, input, output);
#endif
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << result.print() << std::flush;
  return result;
}
