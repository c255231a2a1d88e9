#include "init_details.h"

#include <cstring>

namespace hozspipe {
namespace {

template <size_t N, size_t M>
void copyText(char (&to)[N], const char (&from)[M]) {
  static_assert(N == M);
  std::memcpy(to, from, N);
}

}  // namespace

void WriteInitDtlImage(hoz::InitDtlImage& image, const PYLINITDTL& details) {
  std::memset(&image, 0, sizeof image);
  image.Version = details.Version;
  copyText(image.InputQueueName, details.InputQueue);
  copyText(image.DefServiceName, details.DefaultService);
  const PYLSMCTRL_3& sm = details.SmCtrl;
  image.SMCtrl.Version = sm.Version;
  copyText(image.SMCtrl.Catcher, sm.Catcher);
  copyText(image.SMCtrl.Tag, sm.Tag);
  image.SMCtrl.EteStyle = sm.EteStyle;
  image.SMCtrl.InFlight = sm.InFlightStyle;
  image.SMCtrl.PerfType = sm.PerfType;
  image.SMCtrl.PerfInterval = sm.PerfInterval;
  image.SMCtrl.ExpireTime = sm.ExpiryTime;
  std::memcpy(image.SMCtrl.ThemeId, sm.ThemeId, sizeof image.SMCtrl.ThemeId);
  image.ExitWords[0] = sm.ExitWords[0];
  image.ExitWords[1] = sm.ExitWords[1];
  image.ConnectType = details.ConnectType;
  copyText(image.Text1, details.Text1);
  copyText(image.Text2, details.Text2);
  image.ReplyRouteFlags = details.ReplyRouteFlags;
  copyText(image.ReplyCodePage, details.ReplyCodePage);
  image.ReplyRouteNumber = details.ReplyRouteNumber;
  image.Marker = PYLINITDTL_MARKER;
  copyText(image.UserId, details.UserId);
  image.Confirmation = details.Confirmation;
}

}  // namespace hozspipe
