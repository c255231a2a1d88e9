// One repository opened for Java: a private connection to the directory
// (an LDIF file or an LDAP server, as the tools reach it) and its context,
// and what the Java class asks of it. Calls are serialised; every failure
// is raised as VobError.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "vobcore/repository.h"
#include "vobtool/validators.h"

class VobDomain;
class VobStanzaDir;
struct VobConnData;

class VobJniSession {
 public:
  // The definition kinds by their Java numbers.
  enum Kind : int32_t { Format = 0, Map, XmlEntity, FunctionLibrary, XmlSchema, KindCount };

  explicit VobJniSession(const VobConnData& data);
  ~VobJniSession();

  // The names of the namespace's definitions of the kind.
  std::vector<std::u16string> list(const std::u16string& nameSpace, int32_t kind);
  // The stored RDF/XML text of the definition.
  std::u16string read(const std::u16string& nameSpace, int32_t kind, const std::u16string& name);
  // Builds the definition from its RDF/XML text and stores it, creating
  // the namespaces it lies in; an existing one is replaced with overwrite,
  // else left alone and false returned.
  bool store(const std::u16string& nameSpace, int32_t kind, const std::u16string& name,
             const std::u16string& rdf, bool overwrite);
  // Stores the entries of an export file's text as the import tool does;
  // without overwrite an existing definition raises. The count of entries
  // added or replaced, namespaces included.
  int32_t importText(const std::u16string& text, bool overwrite);
  // False when there was nothing to delete.
  bool remove(const std::u16string& nameSpace, int32_t kind, const std::u16string& name);
  // What is wrong with the stored definition; empty when valid.
  std::list<std::string> validateFormat(const std::u16string& nameSpace,
                                        const std::u16string& name);
  std::list<std::string> validateMap(const std::u16string& nameSpace, const std::u16string& name);
  std::list<std::string> validateCondition(const std::u16string& nameSpace,
                                           const std::u16string& format,
                                           const std::u16string& condition);

 private:
  // The namespace's absolute identifier; relative text counts from the
  // context's namespace. A namespace that is not stored raises
  // VOBRC_UNKNOWN_OBJECT unless `mayBeNew`.
  VobId namespaceId(const std::u16string& text, bool mayBeNew);
  VobId definitionId(const std::u16string& nameSpace, int32_t kind, const std::u16string& name,
                     bool mayBeNew = false);
  void addNamespaces(const VobId& nameSpace);
  // The stored definition, pinned; null, with its load error as the one
  // text, when it does not load.
  VobCountRef<VobObject> loadForCheck(const VobId& id, std::list<std::string>& messages);
  std::list<std::string> validateStored(const VobId& id, VobValidateFunc entry);

  std::mutex m_lock;
  VobStanzaDir* m_dir;  // the repository's
  VobRepository m_repository;
  VobValidators m_validators;
};
