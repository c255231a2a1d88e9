#include "zemfmt/syntax_object.h"

#include <cstring>

#include "vobutil/return_codes.h"
#include "zemfmt/actor.h"
#include "zemfmt/formatter.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_literals.h"
#include "zemfmt/raw_primitive_item.h"
#include "zemfmt/reader.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrso";

// While a delimiter or suffix reads its own bytes the manager looks for no
// stopper, so that neither it nor an outer one is found inside it.
class ParseScope {
 public:
  ParseScope(bool& inParse, ZemRawStopperMgr* manager, bool stopper)
      : inParse_(inParse), manager_(manager), saved_(manager && manager->isDetecting()) {
    inParse_ = true;
    if (manager_ && stopper) manager_->setDetecting(true);
  }
  ParseScope(const ParseScope&) = delete;
  ParseScope& operator=(const ParseScope&) = delete;
  ~ParseScope() {
    if (manager_) manager_->setDetecting(saved_);
    inParse_ = false;
  }

 private:
  bool& inParse_;
  ZemRawStopperMgr* manager_;
  bool saved_;
};

}  // namespace

ZemRawSyntaxObject::ZemRawSyntaxObject(const VobSyntaxObject& soDef, Role role,
                                       const VobDataDef& ownerDef)
    : soDef_(soDef), role_(role), ownerDef_(ownerDef) {}

ZemRawSyntaxObject::~ZemRawSyntaxObject() { unregister(); }

const char* ZemRawSyntaxObject::roleName(int32_t role) {
  switch (role) {
    case SR_GROUP_TAG:
    case SR_PRIMITIVE_TAG:
      return "Tag";
    case SR_GROUP_SUFFIX:
    case SR_PRIMITIVE_SUFFIX:
      return "Suffix";
    case SR_GROUP_DELIMITER:
      return "Delimiter";
    case SR_PRIMITIVE_LENGTH:
      return "Length";
    case SR_PRIMITIVE_PAD:
      return "Pad";
    default:
      return "Unknown";
  }
}

bool ZemRawSyntaxObject::isStopperSO() const {
  return role_ == SR_GROUP_SUFFIX || role_ == SR_GROUP_DELIMITER || role_ == SR_PRIMITIVE_SUFFIX;
}

void ZemRawSyntaxObject::createActionObj(ZemActor& actor) {
  if (actionObj_) return;
  switch (soDef_.type()) {
    case VobSyntaxObjectScope::CHARACTER:
      actionObj_.reset(new (actor.getHeap())
                           ZemRawTextLiteral(actor, ownerDef_, soDef_.value().value()));
      hasValue_ = true;
      break;
    case VobSyntaxObjectScope::BINARY:
      actionObj_.reset(new (actor.getHeap())
                           ZemRawBinLiteral(actor, ownerDef_, soDef_.value().value()));
      hasValue_ = true;
      break;
    case VobSyntaxObjectScope::PRIMITIVE_REF:
      createPrimitiveActionObj(actor);
      break;
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
}

void ZemRawSyntaxObject::createPrimitiveActionObj(ZemActor& actor) {
  const VobPrimitiveDef* def = soDef_.primitiveRef().primitive();
  ZEM_CHECK(def != nullptr, kFile);
  ZemRawPrimitive* created = zemNewRawPrimitive(actor, *def, actor.getHeap());
  actionObj_.reset(created);
  if (!created->getContainer()) {
    const ZemDcObjectRef field(ZemDcRawField::create(*def, actor.getHeap(), false, false));
    ZEM_CHECK(field && field->getClassId() == ZEMDC_RAWPRIMITIVE, kFile);
    created->setContainer(ZemDcRef<ZemDcRawPrimitive>(
        static_cast<ZemDcRawPrimitive*>(field->cast(ZEMDC_RAWPRIMITIVE))));
  }
  if (!soDef_.value().hasValue()) return;
  VobRc rc;
  const ZemRawPrimitive::ValueRef value = created->storedValue(rc, actor, soDef_.value().value());
  if (rc.isError() || !value) {
    const std::string message = rc.getMsg() ? rc.getMsg() : "";
    zemThrow(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
             message.c_str(), 0, __LINE__, "ZemRawSyntaxObject::createPrimitiveActionObj",
             "$Revision: 1.1 $", kFile, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  }
  created->getContainer()->setValue(value);
  created->setExternalRestriction(actor, value);
  hasValue_ = true;
}

ZemRawPrimitive& ZemRawSyntaxObject::primitive() const {
  ZEM_CHECK(actionObj_ && soDef_.type() == VobSyntaxObjectScope::PRIMITIVE_REF, kFile);
  return static_cast<ZemRawPrimitive&>(*actionObj_);
}

void ZemRawSyntaxObject::registerAsStopper(ZemActor& actor) {
  if (!isStopperSO()) return;
  ZemReader* reader = zemFindReader(actor);
  if (!reader) return;
  createActionObj(actor);
  createStopperBuffers(actor);
  if (!reader->addStopper(this)) return;
  manager_ = reader;
  for (const std::string& bytes : buffers_)
    if (!bytes.empty()) reader->countFirstByte(static_cast<uint8_t>(bytes[0]));
}

void ZemRawSyntaxObject::unregister() {
  if (!manager_) return;
  for (const std::string& bytes : buffers_)
    if (!bytes.empty()) manager_->uncountFirstByte(static_cast<uint8_t>(bytes[0]));
  manager_->removeStopper(this);
  manager_ = nullptr;
}

void ZemRawSyntaxObject::createStopperBuffers(ZemActor& actor) {
  if (hasValue_) {
    encodeValue(actor);
  } else {
    ZemRawPrimitive& referred = primitive();
    referred.createRestrictions(actor);
    for (const ZemRawPrimitive::ValueRef& value : referred.candidates()) {
      referred.getContainer()->setValue(value);
      encodeValue(actor);
    }
    referred.getContainer()->setNothing();
  }
  ZEM_CHECK(!buffers_.empty(), kFile);
}

void ZemRawSyntaxObject::encodeValue(ZemActor& actor) {
  // Formatted in the code page and byte order of the message being read.
  ZemDataBuffer buffer;
  {
    ZemFormatter formatter(actor.getRawContext(), buffer, actor.getContainerHeap(),
                           actor.getHeap());
    actionObj_->format(formatter);
  }
  buffers_.emplace_back(buffer.getBuffer() ? buffer.getBuffer() : "", buffer.getDataLen());
}

void ZemRawSyntaxObject::parse(ZemActor& actor) {
  createActionObj(actor);
  ParseScope scope(inParse_, manager_ ? manager_ : zemFindReader(actor), isStopperSO());
  actionObj_->parse(actor);
}

bool ZemRawSyntaxObject::format(ZemActor& actor) {
  createActionObj(actor);
  return actionObj_->format(actor);
}

int32_t ZemRawSyntaxObject::getLength() const {
  ZEM_CHECK(actionObj_ != nullptr, kFile);
  return actionObj_->getLength();
}

int32_t ZemRawSyntaxObject::getOutLength(ZemActor& actor, const ZemDcObjectRef& value) {
  createActionObj(actor);
  return actionObj_->getOutLength(actor, value);
}

int32_t ZemRawSyntaxObject::getLengthValue(VobRc& rc) {
  ZEM_CHECK(
      getRole() == SR_PRIMITIVE_LENGTH && soDef().type() == VobSyntaxObjectScope::PRIMITIVE_REF,
      kFile);
  const int32_t value = primitive().getContainer()->getInt(rc);
  if (rc.isError()) return 0;
  if (value < 0) {
    rc.setRc(static_cast<int32_t>(ZEMRC_CONVERSION_FAILED),
             "Length value is negative. Length: '" + std::to_string(value) + "'.");
    return 0;
  }
  return value;
}

void ZemRawSyntaxObject::setLengthValue(VobRc& rc, ZemActor& actor, int32_t value) {
  ZEM_CHECK(
      getRole() == SR_PRIMITIVE_LENGTH && soDef().type() == VobSyntaxObjectScope::PRIMITIVE_REF,
      kFile);
  createActionObj(actor);
  primitive().getContainer()->setInt(rc, value);
}

bool ZemRawSyntaxObject::detect(ZemActor& actor) {
  if (inParse_) return false;
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t left = reader.available();
  const char* at = reader.getData() + reader.getPosition();
  for (const std::string& bytes : buffers_)
    if (left >= bytes.size() && std::memcmp(at, bytes.data(), bytes.size()) == 0) return true;
  return false;
}
