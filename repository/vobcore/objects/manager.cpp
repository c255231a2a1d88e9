/*
 * Passes searches and the root DN request on to the stanza directory of the manager's repository,
 * which is looked up for each call.
 */
#include "vobcore/impl/manager.h"

#include "vobcore/impl/repository_impl.h"
#include "vobcore/stanza/stanza_dir.h"

VOB_RTTI_DEFINE(VobManager, VobRttiBase)

VobStanzaDir& VobManager::dir() const { return m_rep.dir(); }

void VobManager::search(VobSearchSetList& results, const VobSearchSet& request,
                        const std::string& filter, int level) {
  dir().search(results, request, filter, level);
}

const std::u16string& VobManager::getRootDn() { return dir().getRootDn(); }
