/*
 * Routes each in-flight record either into this agent's own model or, as XML, to its catcher. Send
 * makes the choice and sendXml builds and hands over the text. BindInflightExchange installs a
 * callback that holds a bare pointer to the exchange.
 */
#include "exchange/inflight_exchange.h"

#include <memory>
#include <span>

#include "agent/model_note.h"
#include "exchange/inflight_xml.h"
#include "hozbase/record_types.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "inflight/inflight_record.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// A null item or one without data becomes an empty span, so sendXml can pass on an absent
// workflow.
std::span<const unsigned char> bytesOf(const CacheItem* item) {
  if (!item || !item->data) return {};
  return {item->data, item->length};
}

}  // namespace

InflightExchange::InflightExchange(std::string ownList, HttpClientConnections* connections,
                                   std::string unitTest)
    : ownList(std::move(ownList)), connections(connections), setting(std::move(unitTest)) {}

// Compares the whole setting without regard to case, so one value can turn on only one test mode.
bool InflightExchange::unitTest(const char* wanted) const {
  if (osl::asciiCaseCompare(setting.c_str(), wanted) != 0) return false;
  HOZ_NOTE("Unit Test: %s", setting.c_str());
  return true;
}

void InflightExchange::Send(CacheItem* workflow, CacheItem* event, ExtraInflight* extra) {
  if (!event || !extra) return;
  // Both test modes take the XML path even for a record whose catcher is this agent, which would
  // otherwise go straight to the model.
  if (unitTest("force xml") || unitTest("http bypass") ||
      InflightRecord(event).Catcher() != ownList) {
    sendXml(workflow, event, extra);
    return;
  }
  if (StatBEList* list = TheStatBEList()) list->InflightReceive(workflow, event, extra);
}

void InflightExchange::sendXml(CacheItem* workflow, CacheItem* event, ExtraInflight* extra) {
  auto text = std::make_shared<std::string>();
  if (!Inflight2XML(bytesOf(event), *extra, bytesOf(workflow), *text)) return;
  HOZ_NOTE("XML Data: %.*s", static_cast<int>(text->size()), text->c_str());
  // The XML goes straight back into the local intake, exercising writer and reader without any
  // network.
  if (unitTest("http bypass")) {
    XMLInflightReceive(text->data(), text->size());
    return;
  }
  // The text is a separate copy in shared ownership, so it can wait in a queue after the cache
  // items have changed or gone.
  if (connections) connections->Send(std::move(text), InflightRecord(event).Catcher());
}

void BindInflightExchange(InflightExchange* exchange) {
  if (!exchange) {
    SetInflightSender(nullptr);
    return;
  }
  SetInflightSender([exchange](AnchorRef&, CacheItem* workflow, CacheItem* event,
                               ExtraInflight* extra) { exchange->Send(workflow, event, extra); });
}

}  // namespace hoz
