// The control tools' end of the connector control exchange: a status
// check (Connect) and then single actions (Command) sent to a running
// connector's control business service.
#pragma once

#include <cstdint>

#include "yixshr/yix_base_connector.h"

// Client action codes of Command.
inline constexpr int32_t YIXC_STOP_CONNECTOR = 10;
inline constexpr int32_t YIXC_CONNECTOR_STATUS = 11;
inline constexpr int32_t YIXC_STOP_DISPATCHER = 12;
inline constexpr int32_t YIXC_PAUSE_DISPATCHER = 13;
inline constexpr int32_t YIXC_CONTINUE_DISPATCHER = 14;
inline constexpr int32_t YIXC_START_DISPATCHER = 15;
inline constexpr int32_t YIXC_START_COMPONENT = 16;
inline constexpr int32_t YIXC_STOP_COMPONENT = 17;
inline constexpr int32_t YIXC_PAUSE_COMPONENT = 18;
inline constexpr int32_t YIXC_CONTINUE_COMPONENT = 19;
inline constexpr int32_t YIXC_RUN_GARBAGE = 20;

class YIXSHR_EXPORT ClientConnector : public BaseConnector {
 public:
  // name with or without its "YixCon" prefix.
  explicit ClientConnector(const char* name);
  // Takes *loaded over and clears the caller's pointer.
  explicit ClientConnector(ExtConfigurationData** loaded);
  ClientConnector(const ClientConnector&) = default;
  ClientConnector& operator=(const ClientConnector&) = default;
  ~ClientConnector() override;

  // Asks for the connector's status; on success the configuration holds
  // what the connector reported. Prints its failures.
  bool Connect(int32_t waitMs, const char* clientName);
  // One action after a successful Connect.
  bool Command(int32_t action, int32_t waitMs, const char* dispatcher, const char* component);
  const char* getDisplayName() const { return displayName_; }
  urdConnectorConfig* getConfig() const { return config_; }

 protected:
  // The checks of an answer; protected for the tests of the answer forms.
  bool CheckStatus(const PYLMSG* answer, const char* expectedName);
  bool CheckResponse(const PYLMSG* answer, const char* expectedName);
  bool GenerateMessage(int32_t action, PYLMSG* message, const char* name, const char* dispatcher,
                       const char* component);

 private:
  void getBSData();
  bool ControlInitialize(const char* clientName);
  bool ControlFinish();
  bool AddXMLMain(const char* name, const char* action, ZEMHANDLE document);
  // Whether the connector's reader takes the request; says why when not.
  bool connectorReads(const PYLMSG& message);
  bool AddXMLDispatcher(const char* name, const char* action, ZEMHANDLE document);
  bool AddXMLComponent(const char* name, const char* action, ZEMHANDLE document);
  bool readDispatchers(ZEMHANDLE document);
  // The text of an answer given by another connector than the one asked:
  // text, then what that connector said, then that both read one control
  // element.
  KString answeredByAnother(const KString& text, ZEMHANDLE document, const char* answerer);
  bool readComponents(ZEMHANDLE dispatcherGroup, yixDispatcherConfig& dispatcher, int kind);
  // Gives up once waitMs have passed (a broker's alarm holds a put).
  bool putRequest(PYLMSG* request, HTHEME* theme, int32_t waitMs);
  bool getAnswer(PYLMSG* answer, int32_t waitMs, HTHEME* theme);
  void unload();

  KString controlService_;
  KString clientName_;
  HPYL connection_ = 0;
  KString displayName_;
};
