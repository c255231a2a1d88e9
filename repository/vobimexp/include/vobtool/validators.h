// The validation entries of the record-format and conversion libraries,
// which are loaded by name and never linked: "zemValidateDef" in zemmdr,
// "zemValidateMap" and the list-giving "zemValidateBoolExpr" in zemconv.
// Each entry appends one text per problem and none for a valid
// definition; none raises a VobError.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "vobtool_export.h"

class VobDataDef;
class VobObject;
class VobRepInterface;
class VobSharedLib;
class VobUniString;

extern "C" {
typedef void (*VobValidateFunc)(VobRepInterface* repository, const VobObject* object,
                                std::list<std::string>* messages);
typedef void (*VobValidateCondFunc)(VobRepInterface* repository, const VobDataDef* format,
                                    const VobUniString* condition,
                                    std::list<std::string>* messages);
}

class VOBTOOL_EXPORT VobValidators {
 public:
  VobValidators();
  ~VobValidators();
  VobValidators(const VobValidators&) = delete;
  VobValidators& operator=(const VobValidators&) = delete;

  // Loads both libraries and finds the definition and map entries; a
  // missing library or entry raises VOBRC_SHLIB_ERROR.
  void load();
  // The condition entry as well.
  void loadConditions();

  VobValidateFunc formatEntry() const { return m_validateDef; }
  VobValidateFunc mapEntry() const { return m_validateMap; }
  VobValidateCondFunc conditionEntry() const { return m_validateCond; }

 private:
  std::unique_ptr<VobSharedLib> m_mdrLib;
  std::unique_ptr<VobSharedLib> m_convLib;
  VobValidateFunc m_validateDef = nullptr;
  VobValidateFunc m_validateMap = nullptr;
  VobValidateCondFunc m_validateCond = nullptr;
};
