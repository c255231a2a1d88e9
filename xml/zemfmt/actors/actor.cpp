/*
 * Common base of the format actors: it supplies the raw error context, the texts that describe
 * where an actor stands, and the error for definitions it does not support. The scope classes
 * change one piece of actor state in their constructor and put the old value back in their
 * destructor, so they nest and also restore when an exception passes.
 */
#include "zemfmt/actor.h"

#include "vobcore/id.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_error.h"

namespace {

std::string utf8(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

}  // namespace

ZemActor::ZemActor(Kind kind, std::ostream* debug, const VobFastHeapRef& containerHeap,
                   const VobFastHeapRef& heap)
    : kind_(kind),
      debug_(debug),
      containerHeap_(containerHeap),
      heap_(VobFastHeap::getActual(heap, 0)) {}

// The raw context lives on the working heap; its class-wide delete frees it
// from whichever heap it came.
ZemActor::~ZemActor() { delete rawContext_; }

// Created on first use and kept until the destructor deletes it, so callers must not delete it.
ZemRawContext& ZemActor::getRawContext() {
  if (!rawContext_) rawContext_ = createRawContext();
  return *rawContext_;
}

// Raises an error in every case. A null definition is named 'NULL' and adds no definition text.
void ZemActor::visitDef(const VobDataDef* def) {
  const std::string id = def ? utf8(def->id().toString()) : std::string("NULL");
  const std::string message =
      VobInsert::subst("Unsupported type of definition '%s'.", VobTextInsert(id));
  zemThrowRawError(VOBRC_INVALID_OBJECT, "(21000+2)", 0, nullptr, message, *this,
                   def ? zemDefText(*def) : std::string());
}

const std::string& ZemActor::getFormatName() const {
  // Computed on first use and then kept. Without a format definition the name stays empty.
  if (formatName_.empty() && formatDef_) formatName_ = zemDefText(*formatDef_);
  return formatName_;
}

std::string ZemActor::describe() const {
  return "Format: '" + getFormatName() + "'\nAction Path: '" + getPath() + "'";
}

std::string ZemActor::describeRead(int32_t) const {
  // A negative indent counts as zero; cast to size_t it would ask for a huge string.
  return std::string(static_cast<size_t>(logIndent_ > 0 ? logIndent_ : 0), ' ') +
         "         Action Path: '" + getPath() + "'";
}

ZemLightErrorScope::ZemLightErrorScope(ZemActor& actor, bool on)
    : actor_(actor), saved_(actor.isLightErrorMode()) {
  actor.setLightErrorMode(on);
}

ZemLightErrorScope::~ZemLightErrorScope() { actor_.setLightErrorMode(saved_); }

ZemIOActor::ZemIOActor(Kind kind, ZemDataBuffer& data, std::ostream* debug,
                       const VobFastHeapRef& containerHeap, const VobFastHeapRef& heap)
    : ZemActor(kind, debug, containerHeap, heap), data_(data) {}

ZemIOActor::~ZemIOActor() = default;

// Joins field path and action name with a dot: a.b and read give a.b.read. If one is absent the
// other stands alone, without the dot.
std::string ZemIOActor::getPath() const {
  std::string path;
  if (currentField_) path = currentField_->getPath().toString();
  if (actionName_) {
    if (!path.empty()) path += '.';
    path += actionName_;
  }
  return path;
}

// The slot is held by reference and must outlive the scope.
ZemFieldScope::ZemFieldScope(ZemDcRef<ZemDcField>& slot, ZemDcRef<ZemDcField> field)
    : slot_(slot), saved_(std::exchange(slot, std::move(field))) {}

ZemFieldScope::~ZemFieldScope() { slot_ = std::move(saved_); }

ZemActionNameScope::ZemActionNameScope(ZemIOActor& actor, const char* name)
    : actor_(actor), saved_(actor.getActionName()) {
  actor.setActionName(name);
}

ZemActionNameScope::~ZemActionNameScope() { actor_.setActionName(saved_); }
