// ZemValidator: the actor that checks a record format definition before it
// is cached. It walks the definition as the parser would, keeping the names
// on the way for its messages, and refuses definition kinds that no record
// can hold (variants, XML documents). The checks of the primitives and
// groups themselves belong to their raw items.
#pragma once
#include <list>
#include <string>

#include "vobcore/id.h"
#include "zemfmt/actor.h"
#include "zemmdr_export.h"

class ZemCachedFmtData;

// The validation bookkeeping: the identifiers of the groups and primitives
// under validation, outermost first.
class ZEMMDR_EXPORT ZemRawValidateContext : public ZemRawContext {
 public:
  std::list<VobId>& getDefIds() { return defIds_; }
  // Whether the definition is under validation already: the same object,
  // or the same identifier when it is not relative (the relative
  // identifiers of inline definitions repeat in every scope).
  bool isCircular(const VobDataDef& def) const;
  // Notes the definition as under validation, and forgets the last one.
  void enter(const VobDataDef& def);
  void leave();

 private:
  std::list<VobId> defIds_;
  std::list<const VobDataDef*> defObjects_;
};

class ZEMMDR_EXPORT ZemValidator : public ZemActor {
 public:
  // An empty heap makes the validator a fast heap of its own.
  explicit ZemValidator(const VobFastHeapRef& heap);
  ~ZemValidator() override;

  // Checks the definition; the first problem raises.
  void validate(const VobDataDef& def);
  // The prepared data of the format; record validation leaves it null.
  ZemCachedFmtData* getPreparedData() const { return prepared_; }

  // The names of the path list joined with ".".
  std::string getPath() const override;
  std::list<std::string>& getPathList() { return path_; }

  void visitGroup(const VobGroupDef* def) override;
  void visitNumber(const VobNumberDef* def) override;
  void visitDateTime(const VobDateTimeDef* def) override;
  void visitBinary(const VobBinaryDef* def) override;
  void visitString(const VobStringDef* def) override;

 protected:
  ZemRawContext* createRawContext() override;

 private:
  ZemRawValidateContext& context();

  std::list<std::string> path_;
  ZemCachedFmtData* prepared_ = nullptr;
};

// Keeps a name on the validator's path for a scope.
class ZEMMDR_EXPORT ZemValidatorPathScope {
 public:
  ZemValidatorPathScope(ZemValidator& validator, std::string name);
  ZemValidatorPathScope(const ZemValidatorPathScope&) = delete;
  ZemValidatorPathScope& operator=(const ZemValidatorPathScope&) = delete;
  ~ZemValidatorPathScope();

 private:
  std::list<std::string>& path_;
};
