#include "vobtool/validators.h"

#include "vobutil/shared_lib.h"

VobValidators::VobValidators() = default;
VobValidators::~VobValidators() = default;

void VobValidators::load() {
  if (m_validateDef != nullptr) return;
  // Both build process-wide caches and registries while they validate:
  // they stay loaded, so nothing of theirs is left pointing into unmapped
  // code when the run ends.
  m_mdrLib = std::make_unique<VobSharedLib>("zemmdr", true, true);
  m_convLib = std::make_unique<VobSharedLib>("zemconv", true, true);
  m_validateMap = reinterpret_cast<VobValidateFunc>(m_convLib->getFuncAddress("zemValidateMap"));
  // Set last: it marks the loading done.
  m_validateDef = reinterpret_cast<VobValidateFunc>(m_mdrLib->getFuncAddress("zemValidateDef"));
}

void VobValidators::loadConditions() {
  load();
  if (m_validateCond == nullptr)
    m_validateCond =
        reinterpret_cast<VobValidateCondFunc>(m_convLib->getFuncAddress("zemValidateBoolExpr"));
}
