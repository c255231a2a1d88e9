// Actors walk a message-format definition as visitors: the parser reads a
// record into containers, the formatter writes containers into a record,
// the validator checks a definition. For every definition they visit they
// build a short-lived raw item and hand it themselves; the raw item does
// the byte work through the actor's raw context.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "vobmf/data_def.h"
#include "vobutil/fast_heap.h"
#include "zemdata/interfaces.h"
#include "zemfmt/raw_context.h"
#include "zemmdr_export.h"

class ZemDataBuffer;
class ZemReader;
class ZemWriter;

class ZEMMDR_EXPORT ZemActor : public VobVisitor {
 public:
  enum Kind : int { PARSER = 0, FORMATTER = 1, VALIDATOR = 2 };

  // The debug stream (may be null) is not owned. The working heap is the
  // given one, or a new fast heap when it is empty.
  ZemActor(Kind kind, std::ostream* debug, const VobFastHeapRef& containerHeap,
           const VobFastHeapRef& heap);
  ZemActor(const ZemActor&) = delete;
  ZemActor& operator=(const ZemActor&) = delete;
  // Deletes the raw context with its converter.
  virtual ~ZemActor();

  // A definition kind no actor handles: raises 21002 "Unsupported type of
  // definition '<id>'." naming where the actor stands.
  void visitDef(const VobDataDef* def) override;

  // The names from the top definition to the item at hand, joined by ".".
  virtual std::string getPath() const = 0;
  // "Format: '<name>'\nAction Path: '<path>'"; the parser adds its position.
  virtual std::string describe() const;
  // The indented action path that ends a failure entry; the parser adds a
  // dump of the last `length` bytes read.
  virtual std::string describeRead(int32_t length) const;

  // The reader of a parsing actor, the writer of a formatting one; null for
  // the others.
  virtual ZemReader* reader() { return nullptr; }
  virtual ZemWriter* writer() { return nullptr; }

  // The raw context, built on first use.
  ZemRawContext& getRawContext();
  bool hasRawContext() const { return rawContext_ != nullptr; }

  Kind getKind() const { return kind_; }
  std::ostream* getDebug() const { return debug_; }
  bool isLightErrorMode() const { return lightErrorMode_; }
  void setLightErrorMode(bool on) { lightErrorMode_ = on; }
  // The format's name: as set, else the printed identifier of the
  // definition the run was named by (printed when first asked for).
  const std::string& getFormatName() const;
  void setFormatName(const std::string& name) { formatName_ = name; }
  // Names the run by its top definition, unless a name is set already; the
  // definition outlives the run.
  void nameFormatBy(const VobDataDef& def) {
    if (formatName_.empty() && !formatDef_) formatDef_ = &def;
  }
  const VobFastHeapRef& getContainerHeap() const { return containerHeap_; }
  const VobFastHeapRef& getHeap() const { return heap_; }
  int getLogIndent() const { return logIndent_; }
  void addLogIndent(int blanks) { logIndent_ += blanks; }

 protected:
  virtual ZemRawContext* createRawContext() = 0;
  ZemRawContext* peekRawContext() const { return rawContext_; }

 private:
  Kind kind_;
  std::ostream* debug_;
  ZemRawContext* rawContext_ = nullptr;
  bool lightErrorMode_ = false;
  mutable std::string formatName_;
  const VobDataDef* formatDef_ = nullptr;
  VobFastHeapRef containerHeap_;
  VobFastHeapRef heap_;
  int logIndent_ = 0;
};

// Sets or clears light-error mode for a scope and restores it afterwards.
class ZEMMDR_EXPORT ZemLightErrorScope {
 public:
  ZemLightErrorScope(ZemActor& actor, bool on);
  ZemLightErrorScope(const ZemLightErrorScope&) = delete;
  ZemLightErrorScope& operator=(const ZemLightErrorScope&) = delete;
  ~ZemLightErrorScope();

 private:
  ZemActor& actor_;
  bool saved_;
};

// The base of the parser and the formatter: the record field the next visit
// reads into or writes from, the name of the syntax object at hand, and the
// data buffer (input of a parse, output of a format).
class ZEMMDR_EXPORT ZemIOActor : public ZemActor {
 public:
  ZemIOActor(Kind kind, ZemDataBuffer& data, std::ostream* debug,
             const VobFastHeapRef& containerHeap, const VobFastHeapRef& heap);
  ~ZemIOActor() override;

  // The current field's path, then "." (when the path is not empty) and
  // the action name while one is set; empty without a current field.
  std::string getPath() const override;

  ZemDcRef<ZemDcField>& currentField() { return currentField_; }
  const ZemDcRef<ZemDcField>& currentField() const { return currentField_; }
  const char* getActionName() const { return actionName_; }
  void setActionName(const char* name) { actionName_ = name; }
  ZemDataBuffer& getData() const { return data_; }

 private:
  ZemDcRef<ZemDcField> currentField_;
  const char* actionName_ = nullptr;
  ZemDataBuffer& data_;
};

// Makes a field the actor's current field for a scope and puts the previous
// one back when the scope ends, also when an error passes.
class ZEMMDR_EXPORT ZemFieldScope {
 public:
  ZemFieldScope(ZemDcRef<ZemDcField>& slot, ZemDcRef<ZemDcField> field);
  ZemFieldScope(const ZemFieldScope&) = delete;
  ZemFieldScope& operator=(const ZemFieldScope&) = delete;
  ~ZemFieldScope();

 private:
  ZemDcRef<ZemDcField>& slot_;
  ZemDcRef<ZemDcField> saved_;
};

// Names the syntax object at hand (a role such as "Length") for a scope.
class ZEMMDR_EXPORT ZemActionNameScope {
 public:
  ZemActionNameScope(ZemIOActor& actor, const char* name);
  ZemActionNameScope(const ZemActionNameScope&) = delete;
  ZemActionNameScope& operator=(const ZemActionNameScope&) = delete;
  ~ZemActionNameScope();

 private:
  ZemIOActor& actor_;
  const char* saved_;
};

// Writes the debug lines of one group or primitive: its kind and name when
// it starts, and for a group "End of" or "Break in" when it ends. A nesting
// scope indents the lines of the items inside it by four blanks.
class ZEMMDR_EXPORT ZemRawTraceScope {
 public:
  ZemRawTraceScope(ZemActor& actor, const VobDataDef& def, bool nest);
  ZemRawTraceScope(const ZemRawTraceScope&) = delete;
  ZemRawTraceScope& operator=(const ZemRawTraceScope&) = delete;
  ~ZemRawTraceScope();

  // The item ended normally.
  void setDone() { broken_ = false; }

 private:
  ZemActor& actor_;
  const VobDataDef& def_;
  bool nest_;
  bool broken_ = true;
};
