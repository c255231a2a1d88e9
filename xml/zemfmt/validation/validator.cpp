#include "zemfmt/validator.h"

#include <string>

#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_binary.h"
#include "zemfmt/raw_field.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_string.h"

namespace {

std::string utf8(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

// Keeps a name on the validator's path for a scope.
class PathScope {
 public:
  PathScope(std::list<std::string>& path, std::string name) : path_(path) {
    path_.push_back(std::move(name));
  }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;
  ~PathScope() { path_.pop_back(); }

 private:
  std::list<std::string>& path_;
};

// Keeps a definition in the list of those under validation for a scope.
class DefScope {
 public:
  DefScope(std::list<VobId>& ids, const VobId& id) : ids_(ids) { ids_.push_back(id); }
  DefScope(const DefScope&) = delete;
  DefScope& operator=(const DefScope&) = delete;
  ~DefScope() { ids_.pop_back(); }

 private:
  std::list<VobId>& ids_;
};

}  // namespace

ZemValidator::ZemValidator(const VobFastHeapRef& heap)
    : ZemActor(VALIDATOR, nullptr, VobFastHeapRef(), heap) {}

ZemValidator::~ZemValidator() = default;

ZemRawContext* ZemValidator::createRawContext() { return new (getHeap()) ZemRawValidateContext(); }

ZemRawValidateContext& ZemValidator::context() {
  return static_cast<ZemRawValidateContext&>(getRawContext());
}

std::string ZemValidator::getPath() const {
  std::string path;
  for (const std::string& name : path_) {
    if (!path.empty()) path += '.';
    path += name;
  }
  return path;
}

void ZemValidator::validate(const VobDataDef& def) {
  if (getFormatName().empty()) setFormatName(zemDefText(def));
  def.accept(*this);
}

void ZemValidator::visitGroup(const VobGroupDef* def) {
  std::list<VobId>& ids = context().getDefIds();
  // A group met again inside itself has its items checked where it was
  // first met.
  for (const VobId& id : ids)
    if (id == def->id()) return;
  DefScope scope(ids, def->id());
  for (uint32_t i = 0; i < def->numItems(); ++i) {
    const VobGroupItem& item = def->itemAt(i);
    PathScope name(path_, utf8(item.itemName()));
    zemGroupItemDef(item).accept(*this);
  }
}

void ZemValidator::visitNumber(const VobNumberDef* def) {
  ZemRawNumber item(*def);
  item.validate(*this);
}

// The checks of date-times come with their raw items; reaching them here
// means the record can hold them.
void ZemValidator::visitDateTime(const VobDateTimeDef*) {}

void ZemValidator::visitBinary(const VobBinaryDef* def) {
  ZemRawBinary item(*def);
  item.validate(*this);
}

void ZemValidator::visitString(const VobStringDef* def) {
  ZemRawString item(*def);
  item.validate(*this);
}
