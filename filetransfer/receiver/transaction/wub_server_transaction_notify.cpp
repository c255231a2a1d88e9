// What the transactional server sends: the results notification of a
// finished transaction, the answer to a load-balance probe and the error
// answer to a first message whose transaction could not be made.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "saq/ras1.h"
#include "wub_ldap_parameters.h"
#include "wub_memory.h"
#include "wub_plugin_base.h"
#include "wub_server_transaction.h"
#include "wub_trace.h"
#include "wub_xml.h"
#include "yixfw320/yix_transaction.h"

RAS1_DEFINE_UNIT("wub");

namespace {

void copyText(char* to, size_t width, const char* from) {
  if (from) WUBCopyText(to, width, from);
}

}  // namespace

WUB_Status WUB_ServerTransaction::buildNotifyXML(WUB_XML* xml, const char** document,
                                                 uint32_t* length) {
  const WUB_TransactionRecord& r = record_;
  WUB_Status status = xml->createFileTransferMessage(true);
  if (status == WUB_Success) status = xml->setMessageString("MessageID", r.messageId);
  if (status == WUB_Success)
    status = xml->insertFileTransferFileParms("Source", r.sourceBE, r.sourceFilename, r.sourcePath,
                                              nullptr, nullptr);
  if (status == WUB_Success)
    status = xml->insertFileTransferFileParms("Destination", r.targetBE, r.targetFilename,
                                              r.targetPath, nullptr, nullptr);
  if (status == WUB_Success)
    status = xml->insertFileTransferOptions(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
  if (status == WUB_Success) status = insertResults(xml);
  if (status == WUB_Success) status = xml->getFileTransferMessage(document, length, false);
  return status;
}

// The overall status, then one result per file in file order. A file the
// set's count had after a restart, whose own record was gone, ended before
// the stop, but how is no longer known: its result says its record was not
// found, under the name the request gave (the destination's, else the
// source's), which for a single file is the file's own. Such a file fails
// the set's overall result as any other failed file would: a requester told
// "Success" would not look at it.
WUB_Status WUB_ServerTransaction::insertResults(WUB_XML* xml) {
  auto unrecorded = [this](size_t i) {
    return elements_[i]->transferStatus() == WUB_InitTransfer && !endedUnposted_;
  };
  WUB_Status overall = transactionStatus_;
  for (size_t i = 0; overall == WUB_Success && i < slots_; ++i)
    if (unrecorded(i)) overall = WUB_RecoveryRecNotFound;
  WUB_Status status = xml->insertFileTransferOverallResults(overall, getLastErrorValue());
  const char* requested =
      record_.targetFilename[0] ? record_.targetFilename : record_.sourceFilename;
  for (size_t i = 0; status == WUB_Success && i < slots_; ++i) {
    const WUB_FileListElement* e = elements_[i];
    const WUB_Status fileStatus = unrecorded(i) ? WUB_RecoveryRecNotFound : e->transferStatus();
    const char* name =
        unrecorded(i) && results_[i].name.empty() ? requested : results_[i].name.c_str();
    status = xml->appendFileTransferFileResults(
        name, getStatusText(fileStatus), getStatusMessage(fileStatus), e->errorValue(),
        e->errorInfo(), results_[i].size, results_[i].datagrams, false);
  }
  return status;
}

WUB_Status WUB_ServerTransaction::sendNotification() {
  RAS1_DEFINE_FUNCTION(trace);
  const char* target = plugin_->parameters()->text("ReceiverNotifyResults");
  if (!target || !*target) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  std::unique_ptr<WUB_XML> xml;
  try {
    xml.reset(new WUB_XML);
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(WUB_NoMemory, __FILE__, __func__, __LINE__, 0, 0, "Unable to Allocate Storage"));
  }
  const char* document = nullptr;
  uint32_t length = 0;
  if (buildNotifyXML(xml.get(), &document, &length) != WUB_Success || !document) {
    document = WUB_XML::fallbackResults();
    length = static_cast<uint32_t>(std::strlen(document));
  }
  void* copy = std::malloc(length ? length : 1);
  WUB_Status status = WUB_NoMemory;
  if (copy) {
    std::memcpy(copy, document, length);
    uint8_t tid[24] = {};
    status = plugin_->createOutboundTID(tid);
    if (status == WUB_Success)
      status = plugin_->sendMessage(target, tid, yixPlugInDatagram, WUB_SEND_COMPLETE, nullptr,
                                    copy, length, 0);
    // A notification that did not go, its put refused or its commit
    // failed, leaves no transaction behind (nor a held message a later
    // commit would send): the restart sends it again under a TID of its own.
    if (status != WUB_Success && !WUB_EmptyTID(tid)) plugin_->abandonUnsent(tid, target);
    std::free(copy);
  }
  xml->destroyFileTransferMessage();
  return WUB_TraceExit(&trace, __LINE__, status);
}

namespace {

WUB_Status answer(WUB_PluginBase* plugin, yixTransaction* transaction, const WUB_Hdr* hdr,
                  uint16_t type, WUB_Status status, const char* text, const char* console) {
  if (!transaction || !hdr) return WUB_Success;
  WUB_ReceiveResponse response{};
  response.header.version = WUB_MSG_VERSION;
  response.header.msgType = type;
  response.header.drep = WUB_LocalDrep;
  std::memcpy(response.header.requestTID, hdr->requestTID, sizeof hdr->requestTID);
  response.header.requestTimestamp = hdr->requestTimestamp;
  response.status = status;
  copyText(response.errorValue, sizeof response.errorValue, text);
  copyText(response.targetBE, sizeof response.targetBE,
           plugin->parameters()->text("BusinessServiceName"));
  uint8_t message[WUB_RECEIVE_RESPONSE_SIZE];
  plugin->translateOutputReceiveResponseMsg(&response, message);
  WUB_Base::consoleMessage("%s", console);
  plugin->traceResponse(response);
  uint8_t tid[24];
  std::memcpy(tid, transaction->getTID(), sizeof tid);
  return plugin->sendResponse(yixPlugInResponse, tid, WUB_SEND_COMPLETE, message,
                              WUB_RECEIVE_RESPONSE_SIZE);
}

}  // namespace

WUB_Status WUB_ServerTransaction::sendLoadBalanceResponse(WUB_PluginBase* plugin,
                                                          yixTransaction* transaction,
                                                          const WUB_Hdr* hdr) {
  return answer(plugin, transaction, hdr, WUB_MSG_LOAD_BALANCE_RESPONSE, WUB_Success, nullptr,
                "Sending Load Balance Response\n");
}

WUB_Status WUB_ServerTransaction::sendResponse(WUB_PluginBase* plugin, yixTransaction* transaction,
                                               const WUB_Hdr* hdr, WUB_Status status,
                                               const char* text) {
  return answer(plugin, transaction, hdr, WUB_MSG_COMPLETION_RESPONSE, status, text,
                "Sending Error Response\n");
}
