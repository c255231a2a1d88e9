// The per-repository finder of message formats: binds a possibly relative
// format identifier, seen from a namespace, to the format it denotes (the
// context first, then each enclosing namespace, last the root). One
// directory search per name is cached until the directory's modification
// count changes.
#pragma once

#include <memory>
#include <string>

#include "vobcore/id.h"
#include "vobcore/impl/manager.h"
#include "vobmf_export.h"

class VobRepository;
class VobFmtBindCache;

class VOBMF_EXPORT VobMsgFormatManager : public VobManager {
  VOB_RTTI_DECLARE(VobMsgFormatManager);

 public:
  explicit VobMsgFormatManager(VobRepositoryImpl& repository);
  ~VobMsgFormatManager() override;

  // The repository's manager (made on first request).
  static VobMsgFormatManager& get(VobRepository& repository);

  // The format of that name seen from the namespace; null when none.
  // A name that is no identifier text raises VOBRC_INVALID_IDSTR.
  VobId findFormat(const std::u16string& name, const VobId& nameSpace);
  // Absolute identifiers come back unchanged without a search; relative
  // ones are looked for in the context and its enclosing scopes.
  VobId bindFormat(const VobId& context, const VobId& id);
  // The binding cache is emptied only when the modification count changes.
  void clearCache() override {}

 private:
  std::unique_ptr<VobFmtBindCache> m_bindCache;
};
