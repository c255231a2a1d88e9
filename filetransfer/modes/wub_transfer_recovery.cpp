// The transfer plug-in's recovery: created with the plug-in, run once
// before the first dispatch over the transactions the framework found
// unfinished.
#include "wub_recovery.h"
#include "wub_transfer_plugin.h"

WUB_Status WUB_TransferPlugin::createRecovery() { return WUB_Recovery::initOnce(this); }

void WUB_TransferPlugin::restartTransfers() {
  WUB_Status status = recovery()->storeRestartList(restartCount(), restartList());
  if (status == WUB_Success) status = recovery()->processRestarts(false);
  if (status != WUB_Success && status != WUB_FileTransferComplete)
    consoleMessage("\"%s\" Error Processing Restart TID List\n", getStatusText(status));
}
