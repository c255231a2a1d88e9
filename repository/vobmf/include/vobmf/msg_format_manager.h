// The per-repository finder of message formats and maps: binds a possibly
// relative format identifier, seen from a namespace, to the format it
// denotes (the context first, then each enclosing namespace, last the
// root), and finds the maps between two formats from a namespace outwards.
// One directory search per name is cached until the directory's
// modification count changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "vobcore/impl/manager.h"
#include "vobmf_export.h"

class VobRepository;
class VobFmtBindCache;
class VobFmtMapSearch;
class VobXmlDocSearch;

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
  // The maps from the source to exactly that target, found from the
  // repository's default namespace outwards; user maps never.
  std::vector<VobId> findMaps(const VobId& source, const VobId& target);
  // The maps to the first of the target texts (format identifier texts)
  // that has maps in the nearest namespace, from `nameSpace` outwards
  // (null: the default namespace); that text is written to `chosen`, which
  // stays as it was when nothing is found.
  std::vector<VobId> findMaps(const VobId& source, const std::vector<std::string>& targets,
                              std::string& chosen, const VobId& nameSpace);
  // The XML document definition of a root element's raw name that does
  // not handle namespaces, from the scope (null: the default namespace)
  // outwards; null when none. Two in the deciding namespace raise
  // VOBRC_INVALID_CFG.
  VobId findXmlDoc(const std::u16string& docName, const VobId& scopeId);
  // The same for a local name and a namespace URI: definitions handling
  // namespaces with that URI (an empty URI also matches those that do not).
  VobId findXmlNamespaceDoc(const std::u16string& docName, const std::u16string& namespaceUri,
                            const VobId& scopeId, bool handleNamespaces);
  // Empties the map and XML document caches; the binding cache is emptied
  // only when the modification count changes.
  void clearCache() override;
  void clearFmtMapCache();
  void clearXmlDocCache();

 private:
  std::unique_ptr<VobFmtBindCache> m_bindCache;
  std::unique_ptr<VobXmlDocSearch> m_xmlDocSearch;
  // Destroyed first: it binds through the binding cache.
  std::unique_ptr<VobFmtMapSearch> m_mapSearch;
};
