#include <list>
#include <string>

#include "core/live_registry.h"
#include "records/opt_checks.h"
#include "zemhf/zem_hf_handles.h"
#include "zemphf/zem_field_format.h"

// What a handle keeps for its caller. Lists keep their elements at stable
// addresses; members are destroyed bottom up: texts, byte blocks, arrays of
// byte blocks, then the field handles made from this one.
struct ZemCFieldContainer::Kept {
  std::list<std::unique_ptr<ZemCFieldContainer>> nestedFields;
  std::list<std::vector<std::unique_ptr<ZemCDataBuffer>>> binaryArrays;
  std::list<std::unique_ptr<ZemCDataBuffer>> buffers;
  std::list<std::string> strings;
  std::list<std::u16string> unicodeStrings;
};

ZemCFieldContainer::ZemCFieldContainer(ZemMessage* message)
    : signature_(MESSAGE_SIGNATURE),
      message_(message),
      root_(this),
      kept_(std::make_unique<Kept>()) {
  zemhf::enterBlock(this, zemhf::BlockKind::MESSAGE_HANDLE);
}

ZemCFieldContainer::ZemCFieldContainer(ZemField* field, ZemCFieldContainer* root)
    : signature_(FIELD_SIGNATURE), field_(field), root_(root), kept_(std::make_unique<Kept>()) {
  zemhf::enterBlock(this, zemhf::BlockKind::FIELD_HANDLE);
}

ZemCFieldContainer::~ZemCFieldContainer() {
  zemhf::retireBlock(this);
  message_.reset();
  field_.reset();
  signature_ = 0;
  kept_.reset();
}

ZemCFieldContainer* ZemCFieldContainer::lookup(ZEMHANDLE handle) {
  const zemhf::BlockKind kind = zemhf::blockKind(handle);
  if (kind != zemhf::BlockKind::MESSAGE_HANDLE && kind != zemhf::BlockKind::FIELD_HANDLE)
    return nullptr;
  return reinterpret_cast<ZemCFieldContainer*>(handle);
}

ZemField* ZemCFieldContainer::field() const {
  return message_ ? static_cast<ZemField*>(message_.get()) : field_.get();
}

ZemCFieldContainer* ZemCFieldContainer::addNestedField(ZemCFieldContainer* nested) {
  std::unique_ptr<ZemCFieldContainer> owned(nested);
  kept_->nestedFields.push_back(std::move(owned));
  return nested;
}

const char* ZemCFieldContainer::addBuffer(std::unique_ptr<ZemCDataBuffer> buffer) {
  kept_->buffers.push_back(std::move(buffer));
  return kept_->buffers.back()->getBuffer();
}

void ZemCFieldContainer::addBinaryArray(std::vector<std::unique_ptr<ZemCDataBuffer>> buffers) {
  kept_->binaryArrays.push_back(std::move(buffers));
}

const std::string& ZemCFieldContainer::addString(const std::string& text) {
  kept_->strings.push_back(text);
  return kept_->strings.back();
}

const std::u16string& ZemCFieldContainer::addUnicode(const std::u16string& text) {
  kept_->unicodeStrings.push_back(text);
  return kept_->unicodeStrings.back();
}

ZemField ZemCFieldContainer::getField(const char* name, const ZEMFLDOPT* opt) const {
  if (!name || name[0] == '\0') return *field();
  ZemField::SearchOpt search = ZemField::EXACT;
  switch (zemhf::fieldOptions(opt) & 0xF) {
    case ZEMFLDOPT_SEARCH:
      search = ZemField::SEARCH;
      break;
    case ZEMFLDOPT_UNIQUE:
      search = ZemField::UNIQUE;
      break;
    default:
      break;
  }
  return field()->getField(ZemStr(name, ZemStr::NATIVE), search);
}

ZemField ZemCFieldContainer::getFormattedField(const char* name, const ZEMFLDOPT* opt) const {
  ZemField found = getField(name, opt);
  const uint32_t format = zemhf::fieldFormat(opt);
  if (format == 0) return found;
  return found.applyFormat(ZemFieldFormat(static_cast<ZemFieldFormat::Format>(format)));
}
