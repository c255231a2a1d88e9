// ZemRawSyntaxObject: a piece of record syntax (tag, length, delimiter,
// suffix, pad) during one parse, format or validation. It builds an action
// object that does the reading and writing (a literal or a primitive) and,
// as a delimiter or suffix, is a stopper that ends the open-width reads in
// front of it. ZemRawSOLocker creates one for a role of a group or
// primitive and owns it for the length of that owner's call.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vobmf/data_def.h"
#include "vobmf/syntax_object.h"
#include "vobutil/rc.h"
#include "zemfmt/raw_item.h"
#include "zemfmt/stopper.h"
#include "zemmdr_export.h"

class ZemRawPrimitive;

class ZEMMDR_EXPORT ZemRawSyntaxObject : public ZemRawItem, public ZemRawStopper {
 public:
  enum Role : int32_t {
    SR_UNKNOWN = 0,
    SR_GROUP_TAG = 1,
    SR_GROUP_SUFFIX = 2,
    SR_GROUP_DELIMITER = 3,
    SR_PRIMITIVE_TAG = 4,
    SR_PRIMITIVE_LENGTH = 5,
    SR_PRIMITIVE_SUFFIX = 6,
    SR_PRIMITIVE_PAD = 7
  };

  ZemRawSyntaxObject(const VobSyntaxObject& soDef, Role role, const VobDataDef& ownerDef);
  // Leaves the stopper registry when registered.
  ~ZemRawSyntaxObject() override;

  // "Unknown", "Tag", "Suffix", "Delimiter", "Length" or "Pad".
  static const char* roleName(int32_t role);
  Role getRole() const { return role_; }
  const VobSyntaxObject& soDef() const { return soDef_; }
  bool isStopperSO() const;

  // Builds the action object once.
  void createActionObj(ZemActor& actor);
  // A delimiter or suffix met during a parse joins the reader's stoppers.
  void registerAsStopper(ZemActor& actor);

  void parse(ZemActor& actor) override;
  bool format(ZemActor& actor) override;
  void validate(ZemActor& actor) override;
  // What the action object took when parsed.
  int32_t getLength() const override;
  int32_t getOutLength(ZemActor& actor, const ZemDcObjectRef& value) override;

  // The number a length syntax object holds; a negative one sets 20202.
  int32_t getLengthValue(VobRc& rc);
  void setLengthValue(VobRc& rc, ZemActor& actor, int32_t value);

  bool detect(ZemActor& actor) override;

 private:
  void createPrimitiveActionObj(ZemActor& actor);
  void createStopperBuffers(ZemActor& actor);
  void encodeValue(ZemActor& actor);
  void unregister();
  void checkDefinition(ZemActor& actor);
  [[noreturn]] void refuse(ZemActor& actor, const std::string& message) const;
  ZemRawPrimitive& primitive() const;

  const VobSyntaxObject& soDef_;
  Role role_;
  const VobDataDef& ownerDef_;
  std::unique_ptr<ZemRawItem> actionObj_;
  bool inParse_ = false;
  bool hasValue_ = false;
  // The encoded byte forms that detect this object as a stopper.
  std::vector<std::string> buffers_;
  ZemRawStopperMgr* manager_ = nullptr;
};

class ZEMMDR_EXPORT ZemRawSOLocker {
 public:
  explicit ZemRawSOLocker(ZemRawSyntaxObject::Role role) : role_(role) {}
  ZemRawSOLocker(const ZemRawSOLocker&) = delete;
  ZemRawSOLocker& operator=(const ZemRawSOLocker&) = delete;
  ~ZemRawSOLocker();

  // Creates the syntax object of the holder for the owner when the locker
  // is empty and the holder has a value.
  void createSo(const VobTypeHolder<VobSyntaxObject>& holder, ZemActor& actor,
                const VobDataDef& ownerDef);
  // Each does nothing for an empty locker.
  void parseSo(ZemActor& actor);
  void formatSo(ZemActor& actor);
  void validateSo(ZemActor& actor);

  ZemRawSyntaxObject* get() const { return so_.get(); }
  // Deletes the syntax object now, which ends its stopper registration.
  void release() { so_.reset(); }

 private:
  std::unique_ptr<ZemRawSyntaxObject> so_;
  ZemRawSyntaxObject::Role role_;
};
