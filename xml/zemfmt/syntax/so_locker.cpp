#include <ostream>

#include "zemfmt/actor.h"
#include "zemfmt/syntax_object.h"
#include "zemfmt/validator.h"

namespace {

// The role's name is where the actor stands while a syntax object is
// made, read, written or checked: a validator pushes it onto its path,
// the parser and formatter name it as their action.
class RoleNameScope {
 public:
  RoleNameScope(ZemActor& actor, const char* name) : actor_(actor) {
    if (actor.getKind() == ZemActor::VALIDATOR) {
      static_cast<ZemValidator&>(actor).getPathList().push_back(name);
    } else {
      auto& io = static_cast<ZemIOActor&>(actor);
      saved_ = io.getActionName();
      io.setActionName(name);
    }
  }
  RoleNameScope(const RoleNameScope&) = delete;
  RoleNameScope& operator=(const RoleNameScope&) = delete;
  ~RoleNameScope() {
    if (actor_.getKind() == ZemActor::VALIDATOR)
      static_cast<ZemValidator&>(actor_).getPathList().pop_back();
    else
      static_cast<ZemIOActor&>(actor_).setActionName(saved_);
  }

 private:
  ZemActor& actor_;
  const char* saved_ = nullptr;
};

}  // namespace

ZemRawSOLocker::~ZemRawSOLocker() = default;

void ZemRawSOLocker::createSo(const VobTypeHolder<VobSyntaxObject>& holder, ZemActor& actor,
                              const VobDataDef& ownerDef) {
  if (so_ || !holder.hasValue()) return;
  RoleNameScope scope(actor, ZemRawSyntaxObject::roleName(role_));
  so_.reset(new (actor.getHeap()) ZemRawSyntaxObject(holder.value(), role_, ownerDef));
  so_->registerAsStopper(actor);
}

void ZemRawSOLocker::parseSo(ZemActor& actor) {
  if (!so_) return;
  const char* name = ZemRawSyntaxObject::roleName(role_);
  RoleNameScope scope(actor, name);
  if (std::ostream* debug = actor.getDebug())
    *debug << '\n'
           << std::string(static_cast<size_t>(actor.getLogIndent() > 0 ? actor.getLogIndent() : 0),
                          ' ')
           << "Parsing " << name;
  so_->parse(actor);
}

void ZemRawSOLocker::formatSo(ZemActor& actor) {
  if (!so_) return;
  RoleNameScope scope(actor, ZemRawSyntaxObject::roleName(role_));
  so_->format(actor);
}

void ZemRawSOLocker::validateSo(ZemActor& actor) {
  if (!so_) return;
  RoleNameScope scope(actor, ZemRawSyntaxObject::roleName(role_));
  so_->validate(actor);
}
