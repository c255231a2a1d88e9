// ZemMap: one compiled conversion map: the stack machine's program made
// from the map's actions, the map's source and target formats, and the
// run from a source object to the target object. Read-only once built,
// so any number of threads convert with it at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "vobcore/id.h"
#include "vobutil/fast_heap.h"
#include "zemconv/map_cache.h"
#include "zemconv_export.h"
#include "zemdata/object.h"
#include "zemfmt/cached_xml.h"

class VobDataDef;
class VobMapDef;
class ZemDataBuffer;

class ZemMpVm;
class ZemMpCode;

class ZEMCONV_EXPORT ZemMap {
 public:
  // Fetches the source and target formats through the cache and compiles
  // the map; a compile error is raised and no object exists.
  ZemMap(const VobMapDef& def, ZemMapCacheIntf& cache, const ZemMapCycle* chain);
  ZemMap(const ZemMap&) = delete;
  ZemMap& operator=(const ZemMap&) = delete;
  ~ZemMap();

  // Runs the map on the source (an XML document runs on its root element,
  // another definition is first copied into a new source field, null gives
  // an empty source field). With a null machine the call makes its own on
  // the heap. Raises the run's error.
  ZemDcObjectRef convert(const ZemDcObjectRef& source, const VobFastHeapRef& heap, ZemMpVm* vm,
                         const ZemMapCycle* chain) const;

  const VobMapDef& getMap() const;
  const VobDataDef& getSource() const;
  const VobDataDef& getTarget() const;
  // getTarget().id(), taken when the map is built.
  const VobId& getTargetId() const;
  const ZemCachedFmtPtr& getSrcFmt() const;
  const ZemCachedFmtPtr& getTgtFmt() const;
  const ZemAttrMap* getSrcAttrMap() const;
  const ZemAttrMap* getTgtAttrMap() const;
  // Stored below version 320: the older grammar and rules.
  bool is31Compatible() const;
  const ZemMpCode& getProgram() const;

  // The direct road of a flat map (see flat_plan.h): writes the target of
  // the parsed source straight into `output`; false, with nothing written,
  // when the map is not flat or the run needs the DOM road.
  bool convertFlat(const ZemDcObjectRef& source, const VobFastHeapRef& heap,
                   ZemDataBuffer& output) const;
  // The same from the source record's bytes, without parsing them into a
  // tree where the record's texts read straight (see flat_plan.h); false,
  // with nothing written, when the record must be parsed first.
  bool convertRecordFlat(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                         ZemDataBuffer& output) const;
  // Empty for a flat map, else why it takes the DOM road.
  const std::string& getFlatReason() const;
  // How many documents of a counted record's counts that road has laid
  // out (a bounded number; 0 when the map is not flat).
  size_t getCountedLayouts() const;
  // The direct road of a flat map from an XML document to a record (see
  // flat_xml_plan.h): reads the input document once and writes the record
  // into `output`; false, with nothing written, when the map is not flat
  // that way or the run needs the DOM road.
  bool convertXmlFlat(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                      ZemDataBuffer& output) const;
  // Empty for a map that takes that road, else why it does not.
  const std::string& getXmlFlatReason() const;

 private:
  class Impl;
  Impl* impl_;
};
