// Removal of repository content: one entry, or a whole namespace leaf
// first (definitions, then domain containers, the context record and the
// namespace entry), with the message descriptors of removed formats. Made
// on the stack over a stanza directory connection, which it does not own.
#pragma once

#include <cstdint>
#include <string>

#include "vobcore/id.h"
#include "vobtool_export.h"

class VobDirInterfaceAdapter;
class VobGenDomain;
class VobStanzaDir;
class VobStanzaDirImpl;
struct PYLXCTL;

class VOBTOOL_EXPORT VobStanzaDirEx {
 public:
  explicit VobStanzaDirEx(VobStanzaDir* dir);

  const std::u16string& getRootDn();
  VobDirInterfaceAdapter& conn();
  PYLXCTL* pXCtl();
  std::u16string makeDn(const VobId& id);
  // The wrapped connection; an internal check fails when there is none.
  VobStanzaDirImpl* proxy();
  // The entry, or the whole namespace; adds the removed entries to count.
  // The root itself is refused (VOBRC_BAD_PARAM).
  void remove(const VobId& id, int32_t* count);
  // The descriptor of a "Group" or "XmlDocument" format; a missing one is
  // no failure.
  void removeMsgDesc(const VobId& formatId, const std::u16string& mdrType);

 private:
  void removeEntry(const VobId& id, int32_t* count);
  void removeNamespace(const VobId& ns, int32_t* count, int depth);
  void removeDomains(const VobId& ns);

  VobStanzaDirImpl* m_dir;
};

// The domain of message descriptors ("MessageDescription"), built once.
VOBTOOL_EXPORT const VobGenDomain& vobMsgDescDomain();
