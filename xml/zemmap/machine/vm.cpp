/*
 * Runs a compiled program by stepping an instruction pointer over its operations, which exchange
 * values through one operand stack and the variable slots. eval builds a Frame on the C++ stack,
 * prepares the source and target in slots 0 and 1, makes the frame current and puts the previous
 * one back on leaving, so runs can nest. The operand stack and the globals belong to the machine
 * and are shared by its runs, while locals belong to a frame.
 */
#include "machine/vm.h"

#include <algorithm>
#include <iterator>

#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "vobutil/trace_stream.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_field.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

// One running program. The source document's can-redeclare switch is kept
// per frame, so a nested run never overwrites the outer run's saved value.
struct ZemMpVm::Frame {
  // Points at the next operation, not the running one, because eval advances it before exec.
  ZemMpPos ip;
  const ZemMpCode* program;
  std::vector<ZemDcObjectRef> locals;
  // Pointers into the machine's globals_, null until the program first uses that global.
  std::vector<ZemDcObjectRef*> globals;
  ZemMpMapContext* map;
  ZemMapCycle* mapChain;
  const char16_t* text;
  std::optional<ZemDcXmlDocMode> sourceDocMode;
};

ZemMpVm::ZemMpVm(const VobFastHeapRef& heap, VobRc& rc) : ZemMpVm(heap, nullptr, rc) {}

ZemMpVm::ZemMpVm(const VobFastHeapRef& heap, ZemMapCacheIntf& cache, VobRc& rc)
    : ZemMpVm(heap, &cache, rc) {}

// UTC stays in place when the current zone cannot be found. noHeap_ remembers that the caller gave
// no heap, since heap_ alone no longer shows it.
ZemMpVm::ZemMpVm(const VobFastHeapRef& heap, ZemMapCacheIntf* cache, VobRc& rc)
    : cache_(cache),
      heap_(VobFastHeap::getActual(heap, 0)),
      noHeap_(!heap),
      timeZone_(ZemDcTimeZone::getUTC()) {
  ZemDcRef<ZemDcTimeZone> current = ZemDcTimeZone::getCurrent(rc, heap_);
  if (current) timeZone_ = current;
}

ZemMpVm::~ZemMpVm() = default;

ZemDcObjectRef ZemMpVm::popStack() {
  if (stack_.empty()) zemThrowCheck("!stack_.empty()", __LINE__, __FILE__);
  ZemDcObjectRef top = std::move(stack_.back());
  stack_.pop_back();
  return top;
}

std::unique_ptr<ZemDcObjectRef[]> ZemMpVm::popStack(int32_t count) {
  // The negative test has to come first, as the cast would turn -1 into a huge size.
  if (count < 0 || static_cast<size_t>(count) > stack_.size()) {
    zemThrowCheck("count <= stack_.size()", __LINE__, __FILE__);
  }
  auto values = std::make_unique<ZemDcObjectRef[]>(static_cast<size_t>(count));
  // With a, b, c on the stack and a count of 2, first is 1: the result is b, c and a stays.
  const size_t first = stack_.size() - static_cast<size_t>(count);
  for (int32_t i = 0; i < count; ++i) values[i] = std::move(stack_[first + static_cast<size_t>(i)]);
  stack_.resize(first);
  return values;
}

ZemDcObjectRef& ZemMpVm::variable(int32_t index) {
  if (current_ == nullptr) zemThrowCheck("current_ != nullptr", __LINE__, __FILE__);
  if (index >= 0) {
    if (static_cast<size_t>(index) >= current_->locals.size()) {
      zemThrowCheck("index < locals.size()", __LINE__, __FILE__);
    }
    return current_->locals[static_cast<size_t>(index)];
  }
  // Global indexes are negative: -1 is slot 0, -2 is slot 1.
  const size_t slot = static_cast<size_t>(-1 - index);
  if (slot >= current_->globals.size()) zemThrowCheck("slot < globals.size()", __LINE__, __FILE__);
  ZemDcObjectRef*& cached = current_->globals[slot];
  if (cached == nullptr) {
    const VobUniString& name = current_->program->getVarTable().globalName(index);
    // Globals are matched by name, so programs with different slot numbers share one value. The
    // cached pointer stays good when nested runs add globals, because std::map does not move its
    // entries on insertion.
    cached = &globals_.try_emplace(name).first->second;
  }
  return *cached;
}

// Must be called while a program runs. eval has already advanced the pointer, so the position set
// here is the next operation executed.
void ZemMpVm::setIp(ZemMpPos position) { current_->ip = position; }

ZemMpMapContext* ZemMpVm::getMap() const { return current_ ? current_->map : nullptr; }

ZemMapCycle* ZemMpVm::getMapChain() const { return current_ ? current_->mapChain : nullptr; }

bool ZemMpVm::is31Compatible() const {
  const ZemMpMapContext* map = getMap();
  return map != nullptr && map->getVersion() < 320;
}

uint32_t ZemMpVm::getAssignOptions() const { return is31Compatible() ? 16u : 0u; }

namespace {

bool isXmlField(const ZemDcObjectRef& value) {
  if (!value) return false;
  // A failed conversion only means "not an XML field", so its error is dropped.
  VobNullRc rc;
  return value->getObjectOfType(rc, ZEMDC_XMLFIELD, 0, VobFastHeapRef()).get() != nullptr;
}
}  // namespace

// Errors from createTarget are returned as they are, since no operation has run yet; errors from
// operations go through reportError. Without a map the program must leave a value, or popStack
// fails its check.
ZemDcObjectRef ZemMpVm::eval(VobRc& rc, const ZemMpCode& program, const ZemDcObjectRef& source,
                             ZemMpMapContext* map, ZemMapCycle* mapChain, const char16_t* text) {
  RAS1_DEFINE_FUNCTION(RAS1__EPB_);
  VobFunctionTrace trc(RAS1__EPB_, __LINE__);
  const ZemMpVarTable& vars = program.getVarTable();
  Frame frame{program.begin(),
              &program,
              std::vector<ZemDcObjectRef>(static_cast<size_t>(std::max(vars.localCount(), 2))),
              std::vector<ZemDcObjectRef*>(static_cast<size_t>(vars.globalCount()), nullptr),
              map,
              mapChain,
              text,
              std::nullopt};

  frame.locals[0] = source;
  if (source && source->canCast(ZEMDC_XMLDOC)) {
    const ZemDcRef<ZemDcXmlDoc> doc(source);
    // A document without a root stays in the slot as itself.
    if (doc && doc->getRoot() != nullptr) frame.locals[0] = ZemDcObjectRef(doc->getRoot());
  }
  // Looks at the source as passed in, so an element switches off redeclaring in its document too.
  if (isXmlField(source)) {
    const ZemDcRef<ZemDcXmlField> field(source);
    const ZemDcRef<ZemDcXmlDoc> doc(ZemDcObjectRef(field->getDoc()));
    if (doc) frame.sourceDocMode.emplace(doc, false);
  }
  if (map != nullptr) {
    frame.locals[1] = map->createTarget(rc, noHeap_ ? VobFastHeapRef() : heap_);
    if (rc.isError()) return ZemDcObjectRef();
    ZemDcXmlField::setCanRedeclareMdrPfx(frame.locals[1], false);
  }

  Frame* const previous = current_;
  // Also covers the error return and exceptions. Being declared after frame, it is destroyed
  // first, so current_ does not point at a dead frame.
  struct Restore {
    Frame*& slot;
    Frame* previous;
    ~Restore() { slot = previous; }
  } restore{current_, previous};
  current_ = &frame;

  while (frame.ip != program.end()) {
    const ZemMpOp& op = **frame.ip;
    ++frame.ip;
    if (trc.on(VOB_TRACE_FLOW)) {
      vobtraceos& os = trc.os(__LINE__);
      os << "Flow - *op(";
      op.print(os);
      os << ")" << std::flush;
    }
    op.exec(rc, *this);
    if (rc.isError()) {
      // For ZEMRC_NOT_ARRAY the message points at the path, otherwise at the statement.
      const bool atPath = rc.getRc() == static_cast<int32_t>(ZEMRC_NOT_ARRAY);
      reportError(rc, atPath ? op.getPathInfo() : op.getStatementInfo(), text);
      return ZemDcObjectRef();
    }
  }
  current_ = previous;

  ZemDcObjectRef result;
  if (map != nullptr) {
    // Read from the slot only now, so the result is whatever the slot holds after the last
    // operation.
    result = frame.locals[1];
    if (result && result->canCast(ZEMDC_XMLELEM)) {
      const ZemDcRef<ZemDcXmlField> element(result);
      result = ZemDcObjectRef(element->getDoc());
    }
  } else {
    result = popStack();
  }
  if (isXmlField(result)) ZemDcXmlField::setCanRedeclareMdrPfx(result, true);
  return result;
}

// Empty without a running map, or when the pointer is at the first operation and none stands
// before it.
std::string ZemMpVm::debugPrefix() const {
  if (current_ == nullptr || current_->map == nullptr ||
      current_->ip == current_->program->begin()) {
    return std::string();
  }
  // The running call is the operation just before the instruction pointer.
  const ZemMpStDebugInfo& info = (*std::prev(current_->ip))->getStatementInfo();
  const VobUniString action = current_->map->getActionText(info.getAction());
  const ZemMpLineCol at = zemPosToLineCol(action.c_str(), info.getStart());
  return VobInsert::subst(
      "Map %s, action %s, line %s, column %s. ", VobTextInsert(current_->map->getMapName()),
      VobIntInsert(info.getAction()), VobIntInsert(at.line), VobIntInsert(at.column));
}
