/*
 * Builds a compiled map in its constructor and runs it on source objects or raw buffers. The
 * constructor resolves both formats, compiles the actions into the program and derives the plans
 * of the direct roads from the result. The general road, convert, brings its input to a field of
 * the source format and lets the stack machine evaluate the program, which reaches back to the map
 * through ZemMapRun. The direct roads answer false when they cannot serve, and convert is then the
 * road left to the caller.
 */
#include "zemconv/map.h"

#include "compiler/compiler.h"
#include "flat_plan.h"
#include "flat_xml_plan.h"
#include "machine/vm.h"
#include "map_run.h"
#include "vobcore/accessor_error.h"
#include "vobmf/data_def.h"
#include "vobmf/map_def.h"
#include "zemconv/convert.h"
#include "zemconv/map_cycle.h"
#include "zemdata/conversion.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/mdr_definition.h"

namespace {

// Checks the type while the map is built, so that checked may later cast the kept object without
// testing the result.
VobCountRef<VobObject> referencedFormat(const VobTypeHolder<VobDataDefRef>& ref) {
  VobCountRef<VobObject> object = ref.value().get();
  if (vobPtrCast<VobDataDef>(object.get()) == nullptr)
    VobAccessorError::badCast(*object, VobDataDef::rttiClassInfo());
  return object;
}

template <typename T>
const T& checked(const VobCountRef<VobObject>& ref) {
  // Only null is tested here: the type holds because the constructor stores a VobMapDef in map and
  // passes both formats through referencedFormat.
  VobCountRefBase::checkPointer(ref.get());
  return *vobPtrCast<T>(ref.get());
}

}  // namespace

class ZemMap::Impl {
 public:
  ZemMpCode program;
  VobCountRef<VobObject> source;
  VobCountRef<VobObject> target;
  VobId targetId;
  VobCountRef<VobObject> map;
  ZemCachedFmtPtr sourceFormat;
  ZemCachedFmtPtr targetFormat;
  // The field definition of the source format (its root element for an
  // XML document definition).
  ZemRef<ZemDcDefinition> sourceDef;
  // Plain pointers obtained from the two cached formats, which are held beside them; the
  // destructor deletes nothing through these.
  const ZemAttrMap* sourceAttrs = nullptr;
  const ZemAttrMap* targetAttrs = nullptr;
  // Null when no plan could be made, so each use tests it first.
  std::unique_ptr<ZemFlatPlan> flat;
  std::string flatReason;
  std::unique_ptr<ZemFlatXmlPlan> xmlFlat;
  std::string xmlFlatReason;
};

ZemMap::ZemMap(const VobMapDef& def, ZemMapCacheIntf& cache, const ZemMapCycle* chain)
    : impl_(new Impl) {
  // A throw inside the constructor skips ~ZemMap, so this owner frees Impl until the release at
  // the end. impl_ is set already because the getters used below read through it.
  std::unique_ptr<Impl> owned(impl_);
  // Set before the compile: a map call met there walks the chain and reads this map's identifier
  // through getMap.
  impl_->map = const_cast<VobMapDef*>(&def);
  // Marks this map as in progress for the map calls compiled below. It lives on the stack, so its
  // address must not be kept beyond the constructor.
  const ZemMapCycle link(chain, this);
  impl_->source = referencedFormat(def.source());
  impl_->target = referencedFormat(def.target());
  impl_->targetId = getTarget().id();
  impl_->sourceFormat = cache.getFormat(getSource().id(), &getSource());
  impl_->targetFormat = cache.getFormat(getTarget().id(), &getTarget());
  impl_->sourceAttrs = ZemCachedXml::getAttrMap(impl_->sourceFormat);
  impl_->targetAttrs = ZemCachedXml::getAttrMap(impl_->targetFormat);
  impl_->sourceDef = ZemDcMdrDefinition::get(impl_->sourceFormat);
  const ZemMpMapToCompile input{def, impl_->sourceDef, ZemDcMdrDefinition::get(impl_->targetFormat),
                                this, &link};
  VobRc rc;
  ZemMpCompiler::compileMap(rc, cache, impl_->program, input);
  if (rc.isError()) zemThrowRcCore(rc);
  // Both plans are made from *this and so come last, when formats and program are complete. A map
  // that gets no plan is still usable through convert.
  impl_->flat = ZemFlatPlan::make(*this, impl_->flatReason);
  impl_->xmlFlat = ZemFlatXmlPlan::make(*this, impl_->xmlFlatReason);
  owned.release();
}

ZemMap::~ZemMap() { delete impl_; }

// A nested map call passes its running machine and chain, so the inner run works on that same
// machine. Errors collected in rc are raised after each step, before the next one uses what the
// step should have produced.
ZemDcObjectRef ZemMap::convert(const ZemDcObjectRef& source, const VobFastHeapRef& heap,
                               ZemMpVm* vm, const ZemMapCycle* chain) const {
  VobRc rc;
  std::unique_ptr<ZemMpVm> own;
  if (vm == nullptr) {
    own = std::make_unique<ZemMpVm>(heap, rc);
    if (rc.isError()) zemThrowRcCore(rc);
    vm = own.get();
  }
  ZemDcObjectRef input = source;
  if (input && input->canCast(ZEMDC_XMLDOC)) {
    auto* doc = static_cast<ZemDcXmlDoc*>(input->cast(ZEMDC_XMLDOC));
    // A document without a root is not replaced and goes on to the definition check as it is.
    if (doc != nullptr && doc->getRoot() != nullptr) input = ZemDcObjectRef(doc->getRoot());
  }
  if (!input || !input->getDef()->sameField(*impl_->sourceDef)) {
    // The map runs on a field of its source format: a value of another
    // definition is copied into a new one, no value leaves it empty.
    ZemDcObjectRef field(impl_->sourceDef->createField(rc, vm->getHeap(), 0));
    if (rc.isError()) zemThrowRcCore(rc);
    if (input) {
      ZemDcSettable::set(rc, field, input, 0);
      if (rc.isError()) zemThrowRcCore(rc);
    }
    input = field;
  }
  // Extends the caller's chain by this map for the length of the run, so that map calls bound at
  // run time are checked against it too.
  ZemMapCycle link(chain, this);
  ZemMapRun run(*this);
  ZemDcObjectRef result = vm->eval(rc, impl_->program, input, &run, &link, nullptr);
  if (rc.isError()) zemThrowRcCore(rc);
  return result;
}

bool ZemMap::convertFlat(const ZemDcObjectRef& source, const VobFastHeapRef& heap,
                         ZemDataBuffer& output) const {
  // Unlike convert, this does not adapt its source: null or a value of another definition gives
  // false.
  if (!impl_->flat || !zemFlatRoadOn() || !source ||
      !source->getDef()->sameField(*impl_->sourceDef))
    return false;
  return impl_->flat->convert(source, heap, output);
}

bool ZemMap::convertRecordFlat(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                               ZemDataBuffer& output) const {
  if (!impl_->flat || !zemFlatRoadOn() || !impl_->sourceFormat) return false;
  // The bytes are read by the record plan of the source format; a format without one gives false
  // even when the map is flat.
  const ZemRecordPlan* record = impl_->sourceFormat->getPlan();
  return record != nullptr && impl_->flat->convertRecord(*record, input, heap, output);
}

const std::string& ZemMap::getFlatReason() const { return impl_->flatReason; }
size_t ZemMap::getCountedLayouts() const { return impl_->flat ? impl_->flat->countedLayouts() : 0; }

bool ZemMap::convertXmlFlat(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                            ZemDataBuffer& output) const {
  return impl_->xmlFlat && zemFlatRoadOn() && impl_->xmlFlat->convert(input, heap, output);
}

const std::string& ZemMap::getXmlFlatReason() const { return impl_->xmlFlatReason; }

const VobMapDef& ZemMap::getMap() const { return checked<VobMapDef>(impl_->map); }
const VobDataDef& ZemMap::getSource() const { return checked<VobDataDef>(impl_->source); }
const VobDataDef& ZemMap::getTarget() const { return checked<VobDataDef>(impl_->target); }
const VobId& ZemMap::getTargetId() const { return impl_->targetId; }
const ZemCachedFmtPtr& ZemMap::getSrcFmt() const { return impl_->sourceFormat; }
const ZemCachedFmtPtr& ZemMap::getTgtFmt() const { return impl_->targetFormat; }
const ZemAttrMap* ZemMap::getSrcAttrMap() const { return impl_->sourceAttrs; }
const ZemAttrMap* ZemMap::getTgtAttrMap() const { return impl_->targetAttrs; }
// The comparison is strict: a map stored at exactly kZemMpVersion320 already follows the newer
// rules.
bool ZemMap::is31Compatible() const { return getMap().version().code() < kZemMpVersion320; }
const ZemMpCode& ZemMap::getProgram() const { return impl_->program; }

std::string ZemMapRun::getMapName() const { return map_.getMap().id().print(); }

VobId ZemMapRun::getScope() const { return map_.getMap().id().scope(); }

int32_t ZemMapRun::getVersion() const { return map_.getMap().version().code(); }

VobUniString ZemMapRun::getActionText(int32_t index) const {
  const VobMapDef& def = map_.getMap();
  // Valid indexes end at numActions() - 1: with 3 actions, 2 gives a text, while -1 and 3 give an
  // empty string and no error.
  if (index < 0 || static_cast<uint32_t>(index) >= def.numActions()) return VobUniString();
  return VobUniString(def.actionAt(static_cast<uint32_t>(index)));
}

ZemDcObjectRef ZemMapRun::createTarget(VobRc& rc, const VobFastHeapRef& heap) {
  constexpr uint32_t kNewTarget = 0x20;
  return ZemDcMdr::get().createObject(rc, heap, map_.getTgtFmt(), kNewTarget);
}

const ZemMap* ZemMapRun::runningMap(const ZemMpVm& vm) {
  // The cast also gives null when the machine has no context or one of another kind, which callers
  // must expect.
  const auto* run = dynamic_cast<const ZemMapRun*>(vm.getMap());
  return run != nullptr ? &run->getOwner() : nullptr;
}
