// ZemMpVm runs compiled programs: an operand stack, the globals of
// everything it runs, one frame per running program (runs nest: a map
// call runs another map on the same machine), the heap values are made on,
// the current time zone and the debug channel. One thread at a time.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/code.h"
#include "machine/map_context.h"
#include "zemdata/time_zone.h"
#include "zemdata/xml_doc.h"

class ZemMapCacheIntf;

class ZemMpVm {
 public:
  enum DebugMode : int32_t { DEBUG_NULL = 0, DEBUG_STDOUT = 1, DEBUG_STDERR = 2, DEBUG_FILE = 3 };

  // A null heap makes the machine a fast heap of its own; a failure to
  // find the current time zone is left in rc. The cache is where the runs
  // find called maps, formats and, without a map, their namespace.
  ZemMpVm(const VobFastHeapRef& heap, ZemMapCacheIntf& cache, VobRc& rc);
  // Over the process-wide cache, asked for when a run first needs it.
  ZemMpVm(const VobFastHeapRef& heap, VobRc& rc);
  ZemMpVm(const ZemMpVm&) = delete;
  ZemMpVm& operator=(const ZemMpVm&) = delete;
  ~ZemMpVm();

  // Runs a program from its first operation. With a map the result is
  // "#target" (an element as its document), without one the value the
  // program left on the stack. A failing operation gives NOTHING with rc
  // rewritten to the evaluation error (Map evaluation failed ...). `text`
  // is the expression text for messages (null for a map).
  ZemDcObjectRef eval(VobRc& rc, const ZemMpCode& program, const ZemDcObjectRef& source,
                      ZemMpMapContext* map, ZemMapCycle* mapChain, const char16_t* text);

  void pushStack(const ZemDcObjectRef& value) { stack_.push_back(value); }
  // Popping an empty stack is an internal check failure.
  ZemDcObjectRef popStack();
  // The top `count` values, the deepest first.
  std::unique_ptr<ZemDcObjectRef[]> popStack(int32_t count);
  size_t getStackSize() const { return stack_.size(); }

  // The slot of a variable index of the running program.
  ZemDcObjectRef& variable(int32_t index);
  void setIp(ZemMpPos position);
  ZemMpMapContext* getMap() const;
  ZemMapCycle* getMapChain() const;
  bool is31Compatible() const;
  // The running map's namespace; without a map the default namespace of
  // the machine's cache's repository.
  VobId getScope() const;
  ZemMapCacheIntf& getMapCache() const;
  uint32_t getAssignOptions() const;
  const VobFastHeapRef& getHeap() const { return heap_; }
  const ZemDcRef<ZemDcTimeZone>& getTimeZone() const { return timeZone_; }
  void setTimeZone(const ZemDcRef<ZemDcTimeZone>& zone) { timeZone_ = zone; }

  // "stdout", "stderr", "null" (exactly), or the name of a file to append to.
  void setDebugOut(const VobUniString& name);
  DebugMode getDebugMode() const { return debugMode_; }
  // One line: the running map's position prefix, then the value.
  void printDebug(VobRc& rc, const ZemDcObjectRef& value);

  // Rewrites a failed operation's rc into the evaluation error message.
  void reportError(VobRc& rc, const ZemMpStDebugInfo& info, const char16_t* text) const;

 private:
  struct Frame;
  ZemMpVm(const VobFastHeapRef& heap, ZemMapCacheIntf* cache, VobRc& rc);
  struct Less {
    bool operator()(const VobUniString& a, const VobUniString& b) const { return a.compare(b) < 0; }
  };
  std::string debugPrefix() const;
  void writeDebugLine(VobRc& rc, const std::string& line);

  ZemMapCacheIntf* cache_;  // null: the process-wide one
  std::vector<ZemDcObjectRef> stack_;
  std::map<VobUniString, ZemDcObjectRef, Less> globals_;
  Frame* current_ = nullptr;
  DebugMode debugMode_ = DEBUG_STDOUT;
  std::string debugFile_;
  VobFastHeapRef heap_;
  bool noHeap_;
  ZemDcRef<ZemDcTimeZone> timeZone_;
};
