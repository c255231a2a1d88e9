// Messages the exception-message servers' process tests send: exception
// messages as a client whose call failed, the failed get of a request on
// its theme, and the client's reading of what came back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "ems_theme.h"
#include "pyl/pyl.h"

namespace sample_test {

inline HPYL openClient() {
  PYLAPPDEF appDef{};
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::strcpy(appDef.Name, "DEMOCLIENT");
  HPYL client = 0;
  EXPECT_EQ(pylClientInitialize(&appDef, &client), 1);
  return client;
}

inline PYLSERVICE serviceNamed(const char* name) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, name);
  return service;
}

// A DEMOREQ message of the text in `data`.
template <size_t N>
inline PYLMSG demoMessage(char (&data)[N]) {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.Priority = message.Feedback = message.Expiry = message.CodePage = message.Encoding = -2;
  message.Format = -1;
  std::strcpy(message.FormatName, "DEMOREQ");
  message.MsgLen = N - 1;
  message.MsgBuffer = PYLBUFFER{0, N, data};
  return message;
}

// Sends one exception message to the exception service, as a client whose
// call of type `callType` failed, on `theme` when it is not 0.
inline void sendException(HPYL client, int32_t callType, HTHEME theme, uint32_t moreOptions = 0) {
  PYLSERVICE service = serviceNamed("EMSSERVICE");
  char data[] = "order %s 17";
  PYLMSG message = demoMessage(data);
  char user[] = "USER";
  PYLEXCEPTION e{};
  e.Signature = PYLEXCEPTION_SIGNATURE;
  e.Version = PYLEXCEPTION_VERSION_2;
  e.ExceptionFlags = 0x1F;
  e.VelaConfData.Version = e.SystemConfData.Version = e.ErrorData.Version = 1;
  e.UserData.Version = 1;
  std::strcpy(e.VelaConfData.ElementName, "FAILINGELEMENT");
  e.VelaConfData.ElementType = 3;
  std::strcpy(e.VelaConfData.QueueName, "FAILING.QUEUE");
  e.SystemConfData.EnvironmentType = 0x02010000;
  e.ErrorData.CallType = callType;
  e.UserData.UserBuf = PYLBUFFER{0, sizeof user, user};
  e.UserData.UserBufLen = 4;
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  // The library fills the element configuration with the sender's own.
  options.Options =
      PYLPOPT_NOSYNC | PYLPOPT_EXCVELADATA | (theme ? PYLPOPT_USETHEME : 0u) | moreOptions;
  EXPECT_EQ(pylPutException(client, &service, &message, &e, &options, nullptr, &theme), 1);
}

inline void sendException(int32_t callType) {
  HPYL client = openClient();
  sendException(client, callType, 0);
  pylTerminate(&client);
}

// The id and retry count of a theme the handle holds.
struct ThemeView {
  std::string id;
  int32_t retries = -1;
};

inline ThemeView viewTheme(HPYL handle, HTHEME theme) {
  ThemeView view;
  PYLBUFFER result{0, 0, nullptr};
  EXPECT_EQ(pylQueryTheme(handle, theme, PYLQTOPT_THEMEID | PYLQTOPT_RETRYCOUNT, &result), 1);
  pylems::ItemView item;
  if (pylems::findQueryItem(result.pBuffer, result.BufLen, pylems::kItemThemeId, &item))
    view.id.assign(reinterpret_cast<const char*>(item.data), item.length);
  if (pylems::findQueryItem(result.pBuffer, result.BufLen, pylems::kItemRetryCount, &item) &&
      item.length >= 4)
    std::memcpy(&view.retries, item.data, sizeof view.retries);
  pylFreeBuffer(handle, &result);
  return view;
}

// Sends a request and then the exception of its failed get on the
// request's theme, counting its retry as the core's error action does, the
// trailer carrying `retries`: that theme's id.
inline std::string sendFailedGet(HPYL client, int32_t retries) {
  PYLSERVICE service = serviceNamed("DEMOSERVICE");
  char data[] = "request";
  PYLMSG request = demoMessage(data);
  PYLPUTOPT put{};
  put.Signature = PYLPUTOPT_SIGNATURE;
  put.Version = 3;
  put.Options = PYLPOPT_NOSYNC | PYLPOPT_NEWTHEME | PYLPOPT_RETAINTHEME;
  HTHEME theme = 0;
  EXPECT_EQ(pylPutRequest(client, &service, &request, &put, nullptr, &theme), 1);
  int32_t before = retries - 1;
  PYLBUFFER count{0, sizeof before, &before};
  HTHEME retried = 0;
  EXPECT_EQ(pylBuildTheme(client, theme, PYLBTOPT_RETRYCOUNT | PYLBTOPT_CLOSE, &count, &retried),
            1);
  const std::string id = viewTheme(client, retried).id;
  sendException(client, 4, retried, PYLPOPT_INCRETRYCOUNT | PYLPOPT_RETAINTHEME);
  EXPECT_EQ(viewTheme(client, retried).retries, retries);
  PYLHANDLE closing = retried;
  pylCloseHandle(client, &closing);
  return id;
}

// The client's next response, waiting up to a minute (or not at all); its
// text, with its theme's id and retry count in `theme`, or nothing when
// none came.
inline std::optional<std::string> nextResponse(HPYL client, ThemeView* themeView,
                                               bool wait = true) {
  PYLGETOPT get{};
  get.Signature = PYLGETOPT_SIGNATURE;
  get.Version = 3;
  get.ReceiveOptions =
      PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_RETAINTHEME | (wait ? PYLGOPT_WAIT : 0u);
  get.WaitLen = wait ? 60000 : -2;
  PYLMSG reply{};
  reply.Signature = PYLMSG_SIGNATURE;
  reply.Version = 3;
  PYLSYNC none{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_NONE};
  HTHEME theme = 0;
  if (!pylGetResponse(client, &reply, &get, &none, &theme)) return std::nullopt;
  std::string text(static_cast<const char*>(reply.MsgBuffer.pBuffer), reply.MsgLen);
  pylFreeBuffer(client, &reply.MsgBuffer);
  *themeView = viewTheme(client, theme);
  PYLHANDLE closing = theme;
  pylCloseHandle(client, &closing);
  return text;
}

}  // namespace sample_test
