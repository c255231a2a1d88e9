// A business element driven through the COM server as a script drives it,
// run as its own process by the pylx session tests:
//   pylx_peer serve <count>   creates "Vela.VelaBusinessElement", connects
//                             as OmServer, prints "ready", gets <count>
//                             requests, reads each through InterpretMessage,
//                             answers "echo:" and its data on the request's
//                             theme and ids, commits, prints "served <count>"
// The registration store is the one the environment names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "com/bstr.h"
#include "com/com_script.h"

namespace {

int failed(const char* step, HRESULT hr, const com::ComScript& script) {
  const std::u16string& text = script.error().description;
  std::fprintf(stderr, "%s failed: 0x%08x %s\n", step, static_cast<unsigned>(hr),
               std::string(text.begin(), text.end()).c_str());
  return 1;
}

int serve(int count) {
  HRESULT hr = E_FAIL;
  com::ComScript element = com::ComScript::create(u"Vela.VelaBusinessElement", &hr);
  if (FAILED(hr)) return failed("create", hr, element);
  if (FAILED(hr = element.call(u"Connect", {com::Variant::ofText(u"OmServer")})))
    return failed("connect", hr, element);
  std::printf("ready\n");
  std::fflush(stdout);
  for (int served = 0; served < count; ++served) {
    com::ComScript options = com::ComScript::create(u"Vela.VelaGetOptions", &hr);
    options.put(u"WaitInterval", com::Variant::ofI4(20000));
    com::Variant got;
    if (FAILED(hr = element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got)))
      return failed("get", hr, element);
    if (got.vt != VT_DISPATCH || !got.pdispVal) return failed("get (nothing came)", hr, element);
    com::ComScript request(got.pdispVal);
    com::Variant info;
    if (FAILED(hr = element.call(u"InterpretMessage", {got}, &info)))
      return failed("interpret", hr, element);
    com::Variant hasMessage, data, theme, msgId, correlId;
    com::ComScript(info.pdispVal).get(u"HasMessage", &hasMessage);
    request.get(u"MsgBufferAsString", &data);
    request.get(u"Theme", &theme);
    request.get(u"MsgId", &msgId);
    request.get(u"CorrelId", &correlId);
    std::printf("interpreted %d\n", static_cast<int>(hasMessage.boolVal));
    const std::u16string answer = u"echo:" + std::u16string(com::bstrView(data.bstrVal));
    com::ComScript response = com::ComScript::create(u"Vela.VelaBeResponse", &hr);
    response.put(u"Theme", theme);
    response.put(u"MsgId", msgId);
    response.put(u"CorrelId", correlId);
    response.put(u"FormatName", com::Variant::ofText(u"OMREQ"));
    response.put(u"Persistence", com::Variant::ofI4(0));
    response.call(u"SetMsgBuffer", {com::Variant::ofText(answer)});
    if (FAILED(hr = element.call(u"Put", {com::Variant::ofDispatch(response.object())})))
      return failed("put", hr, element);
    if (FAILED(hr = element.call(u"CommitLocal", {}))) return failed("commit", hr, element);
  }
  std::printf("served %d\n", count);
  std::fflush(stdout);
  return FAILED(hr = element.call(u"Disconnect", {})) ? failed("disconnect", hr, element) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "serve") == 0) return serve(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: pylx_peer serve <count>\n");
  return 2;
}
