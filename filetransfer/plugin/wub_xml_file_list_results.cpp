// The results message's file list: a member of WUB_XML built with the
// plug-in, the only side that holds file lists.
#include "wub_file_list.h"
#include "wub_xml.h"

WUB_Status WUB_XML::insertFileTransferFileListResults(const WUB_FileList* list, WUB_Status status,
                                                      const char* relatedInfo, bool native) {
  WUB_Status result = insertFileTransferOverallResults(status, relatedInfo);
  if (list == nullptr) return result;
  for (const auto& element : list->elements()) {
    if (result != WUB_Success) break;
    // The transfer status: a delete status posted later does not hide it.
    const WUB_Status file = element->transferStatus();
    result = appendFileTransferFileResults(element->sourceFilename(), getStatusText(file),
                                           getStatusMessage(file), element->errorValue(),
                                           element->errorInfo(), element->resultSize(),
                                           element->datagramCount(), native);
  }
  return result;
}
