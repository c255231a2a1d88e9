// zemConvert: converts one message through a stored conversion map.
#pragma once
#include "vobcore/id.h"
#include "zemconv/map_cache.h"
#include "zemconv_export.h"

class ZemDataBuffer;

// Takes the compiled map from the cache, parses the input in the map's
// source format, runs the map and writes the target into `output`.
// Returns the identifier of the map's target format. With `checkFormat`
// the input format name (null counts as empty) must name the map's source
// format, in any letter case, else 20015. Raises every failure; `output`
// is untouched before the write.
ZEMCONV_EXPORT VobId zemConvert(ZemMapCacheIntf& cache, const VobId& mapId,
                                const ZemDataBuffer& input, ZemDataBuffer& output, bool checkFormat,
                                const char* inputFormat);

// Flat maps write their XML without a DOM; false sends every conversion
// down the DOM road (tests compare the two).
ZEMCONV_EXPORT void zemSetFlatRoad(bool on);
ZEMCONV_EXPORT bool zemFlatRoadOn();
