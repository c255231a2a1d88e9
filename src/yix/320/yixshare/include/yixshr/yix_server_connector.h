// The connector's end of the control exchange: receives one control
// request at a time, checks it against the connector's configuration and
// answers it with a status or an acknowledgement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "yixshr/yix_base_connector.h"

// Server action codes, found in the action request after ReceiveRequest.
inline constexpr int32_t YIXS_NO_ACTION = 0;
inline constexpr int32_t YIXS_STOP_CONNECTOR = 50;
inline constexpr int32_t YIXS_CONNECTOR_STATUS = 51;
inline constexpr int32_t YIXS_STOP_DISPATCHER = 52;
inline constexpr int32_t YIXS_PAUSE_DISPATCHER = 53;
inline constexpr int32_t YIXS_CONTINUE_DISPATCHER = 54;
inline constexpr int32_t YIXS_START_DISPATCHER = 55;
// Interim component codes while a request is checked.
inline constexpr int32_t YIXS_START_COMPONENT = 56;
inline constexpr int32_t YIXS_CONTINUE_COMPONENT = 59;
// Start, stop, pause, continue: +0..+3 from the kind's first code.
inline constexpr int32_t YIXS_SERVER_FIRST = 60;
inline constexpr int32_t YIXS_CLIENT_FIRST = 64;
inline constexpr int32_t YIXS_PLUGIN_FIRST = 68;
inline constexpr int32_t YIXS_RUN_GARBAGE = 72;

struct ActionRequest {
  KString* connectorName = nullptr;
  KString* dispatcherName = nullptr;
  KString* componentName = nullptr;
  KString* actionText = nullptr;
  int32_t actionCode = 0;
};

struct MessageData {
  PYLMSG message{};
  HTHEME theme = 0;
};

class YIXSHR_EXPORT ServerConnector : public BaseConnector {
 public:
  explicit ServerConnector(urdConnectorConfig* config);
  ServerConnector(const ServerConnector&) = default;
  ServerConnector& operator=(const ServerConnector&) = default;
  ~ServerConnector() override;

  bool ControlInitialize(uint32_t connection);
  // True when a request arrived within waitMs and was handled without error.
  // A request that is not a valid control request (error code 103) keeps
  // its data in GetMessage() until ReleaseRequestData or the next call;
  // every other request's data is released before the call returns.
  bool ReceiveRequest(int32_t waitMs);
  // Releases the data a received request still holds (nothing when none).
  void ReleaseRequestData();
  ActionRequest* getAction() { return &action_; }
  // How much of the connector a status document lists: texts cut to
  // textCap bytes (0: whole), and a note put before the connector's text
  // when parts are left out.
  struct StatusShape {
    size_t textCap;
    bool dispatchers;
    bool components;
    const char* note;
  };
  MessageData* GetMessage() { return &message_; }
  // When the last request named another connector, what the connector's
  // log should say of it (two connectors read one control element); empty
  // otherwise. The request was refused with the names in its answer.
  KString MisdirectionNote() const;

 protected:
  // Reads the request that GetMessage() holds into the action and answers
  // it as ReceiveRequest does; the message's buffers stay the caller's.
  void ReadRequest();
  // Why a request that fits the configuration cannot be carried out now
  // (its action code already tells the component's kind); empty when it
  // can. Such a request is refused with that reason instead of being
  // acknowledged. The connector's own server knows its running dispatchers.
  virtual KString cannotCarryOut(const yixDispatcherConfig& dispatcher, int32_t actionCode);

 private:
  void handleDispatcherControl(ZEMHANDLE document);
  void handleComponentControl(ZEMHANDLE document);
  void answerIfFits(bool status);
  bool CheckAction();
  bool checkComponent(const yixDispatcherConfig& dispatcher);
  bool SendStatus();
  bool SendResponse();
  void SendRefusal();
  bool putResponse(const char* response, const char* reason);
  // Records why a request was refused; its answer says so, followed by
  // the hint when one is given (the connector's own text stays the reason).
  void refuse(const KString& reason, const char* hint = nullptr);
  bool putAnswer(ZEMHANDLE document, const char* extractTrace, const char* extractText);
  ZEMHANDLE buildStatus(const StatusShape& shape, bool* ok);
  // Whether the document as it would travel reads back with the control
  // reader, as the tools read it.
  bool readsBack(ZEMHANDLE document);
  void addDispatcher(ZEMHANDLE document, int index, const StatusShape& shape, bool* ok);
  KString GetHostname() const;
  void clearAction();
  void ControlFinish();

  KString elementName_;
  HPYL connection_ = 0;
  MessageData message_;
  ActionRequest action_;
  KString refusal_;
  KString refusalHint_;
  bool refused_ = false;
  bool misdirected_ = false;
};
