// One create operation per run mode.
#include <new>

#include "wub_message_to_file_plugin.h"
#include "wub_plugin_lib.h"
#include "wub_resident_sender_plugin.h"
#include "wub_transfer_plugin.h"

namespace {

// Shared body of the create operations. The caller keeps ownership of parameters when this returns
// null, and createPlugIn then deletes them; after a success they live until destroyPlugIn, which
// fetches them from the plug-in and deletes them after it.
template <typename Mode>
WUB_PluginBase* allocate(yixExtSysConfig* configuration, yixShell* shell,
                         WUB_LDAPParameters* parameters, int count, XactDescTag* descriptors) {
  try {
    return new Mode(configuration, shell, parameters, count, descriptors);
  } catch (const std::bad_alloc&) {
    // Null is the answer createPlugIn expects for a failed creation: it traces the mode number and
    // leaves a status text on the element.
    return nullptr;
  }
}

}  // namespace

// count and descriptors come from a claimed registration; a later transfer plug-in of the same
// dispatcher gets 0 and null.
WUB_PluginBase* WUB_PluginLib::createTransferPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                    WUB_LDAPParameters* parameters, int count,
                                                    XactDescTag* descriptors) {
  return allocate<WUB_TransferPlugin>(configuration, shell, parameters, count, descriptors);
}

// This mode makes no claim, so it may be handed a list that a transfer plug-in also holds.
WUB_PluginBase* WUB_PluginLib::createCancelPlugin(yixExtSysConfig* configuration, yixShell* shell,
                                                  WUB_LDAPParameters* parameters, int count,
                                                  XactDescTag* descriptors) {
  return allocate<WUB_CancelPlugin>(configuration, shell, parameters, count, descriptors);
}

WUB_PluginBase* WUB_PluginLib::createMessageToFilePlugin(yixExtSysConfig* configuration,
                                                         yixShell* shell,
                                                         WUB_LDAPParameters* parameters, int count,
                                                         XactDescTag* descriptors) {
  return allocate<WUB_MessageToFilePlugin>(configuration, shell, parameters, count, descriptors);
}

// The null return sends this mode down the same path as a failed allocation, ending in "Creating
// PlugIn (4) failed".
WUB_PluginBase* WUB_PluginLib::createMessageForwardingPlugin(yixExtSysConfig*, yixShell*,
                                                             WUB_LDAPParameters*, int,
                                                             XactDescTag*) {
  // Message forwarding has no plug-in of its own.
  return nullptr;
}

WUB_PluginBase* WUB_PluginLib::createUserInterfacePlugin(yixExtSysConfig* configuration,
                                                         yixShell* shell,
                                                         WUB_LDAPParameters* parameters, int count,
                                                         XactDescTag* descriptors) {
  return allocate<WUB_UserInterfacePlugin>(configuration, shell, parameters, count, descriptors);
}
