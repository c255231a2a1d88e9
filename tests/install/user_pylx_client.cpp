// A user's own script-style messaging program over the installed COM server
// "pylx", built with the flags pkg-config gives for com alone. Run without
// arguments it is the client: it starts itself again as the business
// element ("serve") and talks to it across the embedded queue manager:
// an element killed holding a request, whose next one answers it; an
// exception message the element reads back;
// a request with binary bytes (NUL, bytes above 0x7F) and one with
// non-ASCII text answered on its theme, a datagram, a put rolled back, a
// get rolled back, a storage queue, saved object state, late-binding misuse.
// Each request's first byte tells the element what to do with it.
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/com_script.h"
#include "com/dispatch.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "pylx/velaxlib.h"
#include "user_peer.h"

namespace {

using user::allBytes;
using user::check;
using user::Peer;

std::string hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hr));
  return text;
}

std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// hr is what was expected; otherwise the failure names the call and the error text.
void expectHr(HRESULT got, HRESULT want, const std::string& what, const com::ComScript& script) {
  check(got == want, what + ": " + hex(got) + " (wanted " + hex(want) + ") " +
                         narrow(script.error().description));
}

com::Variant bytesOf(const std::string& bytes) {
  com::Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  void* data = nullptr;
  SafeArrayAccessData(v.parray, &data);
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(v.parray);
  return v;
}

// The bytes of a message buffer as the server hands them out (an array of
// VARIANTs holding VT_I2 byte values) or as a client gives them (VT_UI1);
// "<vt N>" for anything else.
std::string bytesIn(const VARIANT& v) {
  if ((v.vt != (VT_ARRAY | VT_UI1) && v.vt != (VT_ARRAY | VT_VARIANT)) || !v.parray)
    return "<vt " + std::to_string(v.vt) + ">";
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  SafeArrayGetUBound(v.parray, 1, &upper);
  std::string out;
  for (LONG i = lower; i <= upper; ++i) {
    if (v.vt == (VT_ARRAY | VT_UI1)) {
      BYTE b = 0;
      SafeArrayGetElement(v.parray, &i, &b);
      out += static_cast<char>(b);
      continue;
    }
    com::Variant element;
    SafeArrayGetElement(v.parray, &i, element.put());
    if (element.vt != VT_I2 || element.iVal < 0 || element.iVal > 255)
      return "<element vt " + std::to_string(element.vt) + ">";
    out += static_cast<char>(element.iVal);
  }
  return out;
}

com::ComScript make(std::u16string_view progId) {
  HRESULT hr = S_OK;
  com::ComScript object = com::ComScript::create(progId, &hr);
  check(object.valid(), narrow(progId) + " not created: " + hex(hr));
  return object;
}

com::Variant getOf(com::ComScript& object, std::u16string_view name) {
  com::Variant v;
  expectHr(object.get(name, &v), S_OK, "get " + narrow(name), object);
  return v;
}

// Options of progId with a wait and, where given, the correlation id to match.
com::ComScript waitingOptions(std::u16string_view progId, int millis) {
  com::ComScript options = make(progId);
  expectHr(options.put(u"WaitInterval", com::Variant::ofI4(millis)), S_OK, "WaitInterval", options);
  return options;
}

const std::u16string kText =
    std::u16string(u"T gr\u00fc\u00dfe \0 \u20ac \U0001F600 \u65e5\u672c", 17);

// ---- the business element ------------------------------------------------

// Prints what the exception message in got carries.
void reportException(com::ComScript& element, const com::Variant& got) {
  com::Variant info;
  HRESULT hr = element.call(u"InterpretMessage", {got}, &info);
  if (FAILED(hr) || info.vt != VT_DISPATCH || !info.pdispVal) {
    std::printf("interpret failed %s\n", hex(hr).c_str());
    return;
  }
  com::ComScript mi(info.pdispVal);
  com::Variant exception = getOf(mi, u"Exception");
  com::ComScript ei(exception.pdispVal);
  com::Variant errorData = getOf(ei, u"ErrorData");
  com::ComScript ed(errorData.pdispVal);
  com::Variant error = getOf(ed, u"Error");
  com::ComScript e(error.pdispVal);
  std::printf("exception %d user %d [%s] stamp %d call %d rc %d\n",
              getOf(mi, u"HasException").boolVal == VARIANT_TRUE,
              getOf(ei, u"HasUserData").boolVal == VARIANT_TRUE,
              narrow(com::bstrView(getOf(ei, u"UserDataAsString").bstrVal)).c_str(),
              getOf(ei, u"HasTimestamp").boolVal == VARIANT_TRUE, getOf(ed, u"CallType").lVal, [&] {
                com::Variant rc;
                e.get(u"ReturnCode", &rc, {com::Variant::ofI4(0)});
                return rc.lVal;
              }());
  std::fflush(stdout);
}

// holdK: a request starting with 'K' is got and never committed, until the
// client kills this process.
int serve(bool holdK) {
  com::ComScript element = make(u"Vela.VelaBusinessElement");
  HRESULT hr = element.call(u"Connect", {com::Variant::ofText(u"OmServer")});
  if (FAILED(hr)) {
    std::printf("connect failed %s %s\n", hex(hr).c_str(),
                narrow(element.error().description).c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    com::ComScript options = waitingOptions(u"Vela.VelaGetOptions", 60000);
    // An exception message carries no main trailer: it is read as native.
    options.put(u"AllowNative", com::Variant::ofBool(true));
    com::Variant got;
    hr = element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got);
    if (FAILED(hr) || got.vt != VT_DISPATCH || !got.pdispVal) {
      std::printf("get failed %s %s\n", hex(hr).c_str(),
                  narrow(element.error().description).c_str());
      return 1;
    }
    com::ComScript request(got.pdispVal);
    const std::string body = bytesIn(getOf(request, u"MsgBuffer"));
    const char what = body.empty() ? '?' : body[0];
    std::printf("got %c %zu backout %d type %d\n", what, body.size(),
                getOf(request, u"BackoutCount").lVal, getOf(request, u"MsgType").lVal);
    std::fflush(stdout);
    if (what == 'Q') break;
    if (what == 'I') {  // an exception message: what InterpretMessage finds in it
      reportException(element, got);
      element.call(u"CommitLocal", {});
      continue;
    }
    if (what == 'K' && holdK) {
      for (int rounds = 0; rounds < 600; ++rounds) usleep(100000);
      return 1;
    }
    if (what == 'D') {  // a datagram: nothing to answer
      element.call(u"CommitLocal", {});
      continue;
    }
    if (what == 'B' && getOf(request, u"BackoutCount").lVal == 0) {
      // The first delivery is rolled back: the next get must see it again.
      expectHr(element.call(u"RollbackLocal", {}), S_OK, "element RollbackLocal", element);
      continue;
    }
    com::ComScript response = make(u"Vela.VelaBeResponse");
    response.put(u"Theme", getOf(request, u"Theme"));
    response.put(u"MsgId", getOf(request, u"MsgId"));
    response.put(u"CorrelId", getOf(request, u"MsgId"));
    response.put(u"FormatName", com::Variant::ofText(u"OMREQ"));
    response.put(u"Persistence", com::Variant::ofI4(0));
    // Text comes back as text, bytes as bytes.
    if (what == 'T')
      response.call(u"SetMsgBuffer", {getOf(request, u"MsgBufferAsString")});
    else
      response.call(u"SetMsgBuffer", {bytesOf(body)});
    if (FAILED(hr = element.call(u"Put", {com::Variant::ofDispatch(response.object())}))) {
      std::printf("put failed %s %s\n", hex(hr).c_str(),
                  narrow(element.error().description).c_str());
      return 1;
    }
    element.call(u"CommitLocal", {});
  }
  element.call(u"CommitLocal", {});
  element.call(u"Disconnect", {});
  std::printf("served\n");
  return 0;
}

// ---- the client ------------------------------------------------------------

com::ComScript requestOf(const com::Variant& body, bool datagram = false) {
  com::ComScript request = make(u"Vela.VelaClientRequest");
  request.put(u"ServiceName", com::Variant::ofText(u"OmService"));
  request.put(u"FormatName", com::Variant::ofText(u"OMREQ"));
  request.put(u"Persistence", com::Variant::ofI4(0));
  if (datagram) request.put(u"Datagram", com::Variant::ofBool(true));
  expectHr(request.call(u"SetMsgBuffer", {body}), S_OK, "SetMsgBuffer", request);
  return request;
}

// The request goes by reference, as a script passes a variable.
void put(com::ComScript& client, com::ComScript& request, bool commit = true) {
  IDispatch* object = request.object();
  com::Variant byRef;
  byRef.vt = VT_BYREF | VT_DISPATCH;
  byRef.ppdispVal = &object;
  expectHr(client.call(u"Put", {byRef}), S_OK, "Put", client);
  if (commit) expectHr(client.call(u"CommitLocal", {}), S_OK, "CommitLocal", client);
}

// The answer to request: a core get selects by the theme, which the put
// wrote back into the request with its ids.
// Without commit the get stays in the unit of work and keeps the theme open.
com::Variant answerTo(com::ComScript& client, com::ComScript& request, bool commit = true) {
  com::ComScript options = waitingOptions(u"Vela.VelaGetOptions", 30000);
  options.put(u"Theme", getOf(request, u"Theme"));
  options.put(u"UseTheme", com::Variant::ofBool(true));
  if (!commit) options.put(u"RetainTheme", com::Variant::ofBool(true));
  com::Variant got;
  expectHr(client.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK, "Get",
           client);
  if (commit) client.call(u"CommitLocal", {});
  return got;
}

void binaryAndText(com::ComScript& client) {
  const std::string bytes = allBytes('R');
  com::ComScript binary = requestOf(bytesOf(bytes));
  put(client, binary);
  com::Variant got = answerTo(client, binary);
  check(got.vt == VT_DISPATCH && got.pdispVal, "no answer to the binary request");
  if (got.vt == VT_DISPATCH && got.pdispVal) {
    com::ComScript response(got.pdispVal);
    check(bytesIn(getOf(response, u"MsgBuffer")) == bytes, "the binary answer differs");
    // Bytes that are no UTF-8 have no text form.
    com::Variant asText;
    expectHr(response.get(u"MsgBufferAsString", &asText), E_FAIL, "binary data as text", response);
    const std::string correl = bytesIn(getOf(response, u"CorrelId"));
    check(correl == bytesIn(getOf(binary, u"CorrelId")),
          "late: the answer's correlation id is not the request's");
    check(getOf(response, u"MsgDataLength").lVal == static_cast<int32_t>(bytes.size()),
          "MsgDataLength " + std::to_string(getOf(response, u"MsgDataLength").lVal));
    com::Variant stamp = getOf(response, u"Timestamp");
    check(stamp.vt == VT_DISPATCH && stamp.pdispVal, "no timestamp object");
    if (stamp.vt == VT_DISPATCH && stamp.pdispVal) {
      com::ComScript ts(stamp.pdispVal);
      const int32_t seconds = getOf(ts, u"Seconds").lVal;
      check(seconds > 1700000000, "timestamp seconds " + std::to_string(seconds));
      const int32_t millis = getOf(ts, u"Milliseconds").lVal;
      check(millis >= 0 && millis < 1000, "timestamp milliseconds " + std::to_string(millis));
    }
  }
  // A body larger than any first buffer of the get.
  std::string large(300000, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
  large[0] = 'R';
  com::ComScript big = requestOf(bytesOf(large));
  put(client, big);
  got = answerTo(client, big);
  check(got.vt == VT_DISPATCH && got.pdispVal, "no answer to the large request");
  if (got.vt == VT_DISPATCH && got.pdispVal) {
    com::ComScript response(got.pdispVal);
    check(bytesIn(getOf(response, u"MsgBuffer")) == large, "the large answer differs");
  }
  com::ComScript text = requestOf(com::Variant::ofText(kText));
  put(client, text);
  got = answerTo(client, text);
  check(got.vt == VT_DISPATCH && got.pdispVal, "no answer to the text request");
  if (got.vt == VT_DISPATCH && got.pdispVal) {
    com::ComScript response(got.pdispVal);
    com::Variant back = getOf(response, u"MsgBufferAsString");
    check(back.vt == VT_BSTR && com::bstrView(back.bstrVal) == kText,
          "the text answer differs: " + narrow(com::bstrView(back.bstrVal)));
    com::Variant info;
    expectHr(client.call(u"InterpretMessage", {got}, &info), S_OK, "InterpretMessage", client);
    if (info.vt == VT_DISPATCH && info.pdispVal) {
      com::ComScript mi(info.pdispVal);
      // The get took the trailers off: a native message, a datagram.
      check(getOf(mi, u"HasMessage").boolVal == VARIANT_FALSE, "message info has a message");
      check(getOf(mi, u"HasException").boolVal == VARIANT_FALSE, "message info has an exception");
    }
  }
}

// A put rolled back is never delivered; a get rolled back by the element
// comes to it again with its backout count raised.
void syncpoint(com::ComScript& client, Peer& peer) {
  com::ComScript dropped = requestOf(bytesOf(allBytes('X')));
  put(client, dropped, false);
  expectHr(client.call(u"RollbackLocal", {}), S_OK, "RollbackLocal", client);
  com::ComScript datagram = requestOf(bytesOf(std::string("D\0d", 3)), true);
  put(client, datagram);
  check(peer.waitFor("got D 3 backout 0 type 0"), "the datagram did not arrive: " + peer.seen);
  com::ComScript twice = requestOf(bytesOf(std::string("B\x80\0", 3)));
  put(client, twice);
  com::Variant got = answerTo(client, twice);
  check(got.vt == VT_DISPATCH && got.pdispVal, "no answer to the request got twice");
  check(peer.waitFor("got B 3 backout 1 type 1"),
        "the rolled-back get did not come again: " + peer.seen);
  check(peer.seen.find("got X") == std::string::npos, "a rolled-back put was delivered");
  // The client's get rolled back: the answer comes again, its backout count raised.
  com::ComScript again = requestOf(bytesOf(std::string("R\0\xfe", 3)));
  put(client, again);
  got = answerTo(client, again, false);
  expectHr(client.call(u"RollbackLocal", {}), S_OK, "RollbackLocal of a get", client);
  got = answerTo(client, again);
  check(got.vt == VT_DISPATCH && got.pdispVal, "a rolled-back answer did not come again");
  if (got.vt == VT_DISPATCH && got.pdispVal) {
    com::ComScript response(got.pdispVal);
    check(getOf(response, u"BackoutCount").lVal == 1,
          "backout count " + std::to_string(getOf(response, u"BackoutCount").lVal));
    check(bytesIn(getOf(response, u"MsgBuffer")) == std::string("R\0\xfe", 3),
          "the answer that came again differs");
  }
}

// An element killed with a get in its unit of work: the request goes to the
// next element, which answers it.
void killedElement(com::ComScript& client, Peer& peer, const char* self) {
  com::ComScript held = requestOf(bytesOf(std::string("K\0\xff", 3)));
  put(client, held);
  check(peer.waitFor("got K 3"), "the request to be held did not arrive: " + peer.seen);
  peer.kill();
  check(peer.start(self, "answer") && peer.waitFor("ready"),
        "no element after the kill: " + peer.seen);
  check(peer.waitFor("got K 3"), "the held request did not come to the next element: " + peer.seen);
  com::Variant got = answerTo(client, held);
  check(got.vt == VT_DISPATCH && got.pdispVal, "no answer to the request the killed element held");
}

// An exception message put to the element's service: the element finds the
// exception's parts in it.
void exceptionMessage(com::ComScript& client, Peer& peer) {
  com::ComScript exception = make(u"Vela.VelaExceptionMessage");
  exception.put(u"Elements", com::Variant::ofI4(31));
  exception.put(u"CallType", com::Variant::ofI4(501));
  exception.put(u"Status", com::Variant::ofI4(1));
  exception.put(u"CompCode", com::Variant::ofI4(2), {com::Variant::ofI4(0)});
  exception.put(u"ReturnCode", com::Variant::ofI4(5), {com::Variant::ofI4(0)});
  exception.put(u"AdditionalInfo", com::Variant::ofText(u"gr\u00fc\u00dfe"),
                {com::Variant::ofI4(0)});
  exception.put(u"FormatName", com::Variant::ofText(u"OMREQ"));
  exception.put(u"Persistence", com::Variant::ofI4(0));
  expectHr(exception.call(u"SetMsgBuffer", {bytesOf(std::string("I\0\x80", 3))}), S_OK,
           "exception SetMsgBuffer", exception);
  expectHr(exception.call(u"SetUserBuffer", {bytesOf("user data")}), S_OK, "SetUserBuffer",
           exception);
  com::ComScript options = make(u"Vela.VelaExceptionOptions");
  options.put(u"ServiceName", com::Variant::ofText(u"OmService"));
  expectHr(client.call(u"PutException", {com::Variant::ofDispatch(exception.object()),
                                         com::Variant::ofDispatch(options.object())}),
           S_OK, "PutException", client);
  client.call(u"CommitLocal", {});
  check(peer.waitFor("exception 1 user 1 [user data] stamp 1 call 501 rc 5"),
        "the element read the exception message as: " + peer.seen);
}

void storageQueue(com::ComScript& client) {
  com::ComScript queue = make(u"Vela.VelaStorageQueue");
  expectHr(queue.call(u"Open", {com::Variant::ofDispatch(client.object()),
                                com::Variant::ofText(u"OM.OUTSIDE.STORE")}),
           S_OK, "storage Open", queue);
  const std::string bytes = allBytes('S');
  com::ComScript storable = make(u"Vela.VelaStorable");
  expectHr(storable.call(u"SetMsgBuffer", {bytesOf(bytes)}), S_OK, "storable SetMsgBuffer",
           storable);
  storable.put(u"Persistence", com::Variant::ofI4(1));
  expectHr(queue.call(u"Store", {com::Variant::ofDispatch(storable.object())}), S_OK, "Store",
           queue);
  client.call(u"CommitLocal", {});
  com::ComScript options = waitingOptions(u"Vela.VelaRetrieveOptions", 5000);
  com::Variant got;
  expectHr(queue.call(u"Retrieve", {com::Variant::ofDispatch(options.object())}, &got), S_OK,
           "Retrieve", queue);
  check(got.vt == VT_DISPATCH && got.pdispVal, "nothing retrieved");
  if (got.vt == VT_DISPATCH && got.pdispVal) {
    com::ComScript back(got.pdispVal);
    check(bytesIn(getOf(back, u"MsgBuffer")) == bytes, "the stored bytes differ");
    com::Variant stamp = getOf(back, u"Timestamp");
    check(stamp.vt == VT_DISPATCH && stamp.pdispVal, "a retrieved storable has no timestamp");
  }
  // A retrieve rolled back leaves the storable on the queue.
  expectHr(client.call(u"RollbackLocal", {}), S_OK, "RollbackLocal of a retrieve", client);
  com::Variant again;
  expectHr(queue.call(u"Retrieve", {com::Variant::ofDispatch(options.object())}, &again), S_OK,
           "Retrieve again", queue);
  check(again.vt == VT_DISPATCH && again.pdispVal, "a rolled-back retrieve did not come again");
  if (again.vt == VT_DISPATCH && again.pdispVal) {
    com::ComScript back(again.pdispVal);
    // A storage-queue get reports no backout count.
    check(bytesIn(getOf(back, u"MsgBuffer")) == bytes, "the stored bytes differ the second time");
  }
  client.call(u"CommitLocal", {});
  // Nothing is left: a retrieve that finds nothing gives nothing and no error.
  com::ComScript quick = waitingOptions(u"Vela.VelaRetrieveOptions", 100);
  com::Variant none;
  expectHr(queue.call(u"Retrieve", {com::Variant::ofDispatch(quick.object())}, &none), S_OK,
           "Retrieve of an empty queue", queue);
  check(none.vt != VT_DISPATCH || !none.pdispVal, "an empty queue gave a storable");
  expectHr(queue.call(u"Close", {}), S_OK, "storage Close", queue);
}

// Whether two saved states hold the same elements (numbers, texts, the
// types of the rest).
bool sameState(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt || !(a.vt & VT_ARRAY) || !a.parray || !b.parray) return false;
  LONG upperA = -1, upperB = -1;
  SafeArrayGetUBound(a.parray, 1, &upperA);
  SafeArrayGetUBound(b.parray, 1, &upperB);
  if (upperA != upperB) return false;
  for (LONG i = 0; i <= upperA; ++i) {
    com::Variant x, y;
    SafeArrayGetElement(a.parray, &i, x.put());
    SafeArrayGetElement(b.parray, &i, y.put());
    if (x.vt != y.vt) return false;
    if (x.vt == VT_BSTR && com::bstrView(x.bstrVal) != com::bstrView(y.bstrVal)) return false;
    if ((x.vt == VT_I4 || x.vt == VT_BOOL || x.vt == VT_I2) && x.lVal != y.lVal) return false;
    if ((x.vt & VT_ARRAY) && bytesIn(x) != bytesIn(y)) return false;
  }
  return true;
}

com::Variant stateOf(com::ComScript& object) {
  com::Variant state;
  expectHr(object.invoke(99, DISPATCH_PROPERTYGET, {}, &state), S_OK, "state get", object);
  return state;
}

// A state cut to its first keep elements, or with element at swapped for bad.
com::Variant cutState(const VARIANT& state, LONG keep) {
  com::Variant cut;
  cut.vt = state.vt;
  cut.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(keep));
  for (LONG i = 0; i < keep; ++i) {
    com::Variant element;
    SafeArrayGetElement(state.parray, &i, element.put());
    SafeArrayPutElement(cut.parray, &i, &element);
  }
  return cut;
}

com::Variant damagedState(const VARIANT& state, LONG at, const VARIANT& bad) {
  com::Variant damaged;
  damaged.vt = state.vt;
  SafeArrayCopy(state.parray, &damaged.parray);
  SafeArrayPutElement(damaged.parray, &at, &bad);
  return damaged;
}

// A saved state of progId loads into a fresh object; every shorter state is
// refused, and so may be a damaged one; a refused state leaves the object
// as it was, and none is read beyond its end.
void stateRoundTrip(std::u16string_view progId, com::ComScript& source) {
  const std::string name = narrow(progId);
  const com::Variant state = stateOf(source);
  if (!(state.vt & VT_ARRAY) || !state.parray) {
    check(false, name + ": the state is no array: vt " + std::to_string(state.vt));
    return;
  }
  com::ComScript target = make(progId);
  const com::Variant fresh = stateOf(target);
  expectHr(target.invoke(99, DISPATCH_PROPERTYPUT, {state}, nullptr, true), S_OK,
           name + " state put", target);
  check(sameState(stateOf(target), state), name + ": a loaded state differs from the saved one");
  LONG upper = -1;
  SafeArrayGetUBound(state.parray, 1, &upper);
  for (LONG keep = 0; keep <= upper; keep += 1 + upper / 16) {
    com::ComScript victim = make(progId);
    const HRESULT hr =
        victim.invoke(99, DISPATCH_PROPERTYPUT, {cutState(state, keep)}, nullptr, true);
    check(FAILED(hr), name + ": a state cut to " + std::to_string(keep) + " elements was taken");
    check(sameState(stateOf(victim), fresh), name + ": a refused cut state changed the object");
  }
  const com::Variant bads[] = {com::Variant::ofText(std::u16string(u"\0x", 2)),
                               com::Variant::ofI4(0x7fffffff), com::Variant::ofI4(-1),
                               com::Variant::ofR8(-1e300)};
  for (LONG at = 0; at <= upper; ++at) {
    for (const com::Variant& bad : bads) {
      com::ComScript victim = make(progId);
      if (FAILED(victim.invoke(99, DISPATCH_PROPERTYPUT, {damagedState(state, at, bad)}, nullptr,
                               true)))
        check(sameState(stateOf(victim), fresh),
              name + ": a refused damaged state changed the object at " + std::to_string(at));
    }
  }
}

// DISPID 99 of the classes whose state a script may save and load (the
// theme classes only save theirs).
void savedState() {
  com::ComScript request = requestOf(bytesOf(allBytes('P')));
  request.put(u"Priority", com::Variant::ofI4(7));
  request.put(u"MsgName", com::Variant::ofText(u"gr\u00fc\u00dfe"));
  stateRoundTrip(u"Vela.VelaClientRequest", request);
  com::ComScript response = make(u"Vela.VelaBeResponse");
  response.call(u"SetMsgBuffer", {bytesOf(allBytes('Q'))});
  response.put(u"MsgId", bytesOf(std::string("\0\x80id", 4)));
  stateRoundTrip(u"Vela.VelaBeResponse", response);
  com::ComScript storable = make(u"Vela.VelaStorable");
  storable.call(u"SetMsgBuffer", {bytesOf(allBytes('S'))});
  stateRoundTrip(u"Vela.VelaStorable", storable);
  com::ComScript options = waitingOptions(u"Vela.VelaGetOptions", 1234);
  options.put(u"CorrelId", bytesOf("corr"));
  stateRoundTrip(u"Vela.VelaGetOptions", options);
  com::ComScript stamp = make(u"Vela.VelaTimestamp");
  stamp.put(u"Seconds", com::Variant::ofI4(1234567));
  stateRoundTrip(u"Vela.VelaTimestamp", stamp);
  com::ComScript subject = make(u"Vela.VelaSubject");
  subject.put(u"Subject", com::Variant::ofText(u"orders/\u00e9t\u00e9"));
  stateRoundTrip(u"Vela.VelaSubject", subject);
}

// Late binding misuse: the DISP_E_ codes and the exception's text.
void lateBinding(com::ComScript& client) {
  com::ComScript request = make(u"Vela.VelaClientRequest");
  DISPID id = 0;
  expectHr(request.idOf(u"NoSuchMember", &id), DISP_E_UNKNOWNNAME, "unknown name", request);
  expectHr(request.idOf(u"setmsgbuffer", &id), S_OK, "a name in another case", request);
  // Too many and too few arguments.
  expectHr(request.call(u"SetMsgBuffer",
                        {com::Variant::ofText(u"a"), com::Variant::ofI4(1), com::Variant::ofI4(2)}),
           DISP_E_BADPARAMCOUNT, "three arguments", request);
  expectHr(request.call(u"SetMsgBuffer", {}), DISP_E_BADPARAMCOUNT, "no arguments", request);
  // The optional length left out, given, and given by name.
  expectHr(request.call(u"SetMsgBuffer", {com::Variant::ofText(u"abc")}), S_OK, "length left out",
           request);
  expectHr(request.call(u"SetMsgBuffer", {com::Variant::ofText(u"abc"), com::Variant::missing()}),
           S_OK, "length missing", request);
  // A number that is no number.
  expectHr(request.put(u"Priority", com::Variant::ofText(u"many")), DISP_E_TYPEMISMATCH,
           "a text for a number", request);
  expectHr(request.put(u"Priority", com::Variant::ofR8(1e12)), DISP_E_OVERFLOW,
           "a number too large", request);
  com::Variant big;
  big.vt = VT_I8;
  big.llVal = 1LL << 40;
  expectHr(request.put(u"Priority", big), DISP_E_OVERFLOW, "a 64-bit number too large", request);
  com::Variant small;
  small.vt = VT_I8;
  small.llVal = 9;
  expectHr(request.put(u"Priority", small), S_OK, "a 64-bit number that fits", request);
  com::Variant date;
  date.vt = VT_DATE;
  date.date = 3.0;
  expectHr(request.put(u"Priority", date), S_OK, "a date for a number", request);
  com::Variant null;
  null.vt = VT_NULL;
  expectHr(request.put(u"Priority", null), DISP_E_TYPEMISMATCH, "null for a number", request);
  // A property put as a method call, a get of a put-only property.
  com::Variant got;
  expectHr(request.get(u"ServiceName", &got), DISP_E_MEMBERNOTFOUND, "get of a put-only", request);
  // A text with an embedded NUL as the service name, and by reference.
  com::Variant name = com::Variant::ofText(std::u16string(u"Om\0Service", 10));
  request.put(u"ServiceName", name);
  com::Variant inner = com::Variant::ofText(u"OmService");
  expectHr(request.put(u"ServiceName", com::Variant::refTo(&inner)), S_OK, "a name by reference",
           request);
  // An id given as text with an embedded NUL; the getter keeps showing the
  // record's id until a put sends the new one.
  expectHr(request.put(u"MsgId", com::Variant::ofText(std::u16string(u"a\0b", 3))), S_OK,
           "a text id with a NUL", request);
  check(bytesIn(getOf(request, u"MsgId")) == std::string(24, '\0'), "the id getter read no record");
  // A body by reference to a VARIANT, and one whose number does not fit a byte.
  com::Variant referred = bytesOf(std::string("\0\xff", 2));
  com::Variant byRef;
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = &referred;
  expectHr(request.call(u"SetMsgBuffer", {byRef}), S_OK, "a body by reference", request);
  com::Variant wide;
  wide.vt = VT_ARRAY | VT_I4;
  wide.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  const LONG at = 1;
  const int32_t tooBig = 300;
  SafeArrayPutElement(wide.parray, &at, &tooBig);
  expectHr(request.call(u"SetMsgBuffer", {wide}), E_INVALIDARG, "a body element above 255",
           request);
  // Texts that give no bytes, and data lengths against the data.
  const struct {
    const char* what;
    com::Variant body;
    int32_t length;
    HRESULT hr;
  } bodies[] = {
      {"a lone surrogate", com::Variant::ofText(std::u16string(1, char16_t(0xD800))), -1, E_FAIL},
      {"an empty text", com::Variant::ofText(u""), -1, E_FAIL},
      {"a length beyond the data", com::Variant::ofText(u"abc"), 10, E_FAIL},
      {"a negative length", com::Variant::ofText(u"abc"), -5, E_FAIL},
      {"a length of 0", com::Variant::ofText(u"abc"), 0, S_OK},
      {"a length within the data", com::Variant::ofText(u"abc"), 2, S_OK},
  };
  for (const auto& k : bodies)
    expectHr(request.call(u"SetMsgBuffer", {k.body, com::Variant::ofI4(k.length)}), k.hr, k.what,
             request);
  // An empty body, a null body.
  com::Variant empty;
  expectHr(request.call(u"SetMsgBuffer", {empty}), E_INVALIDARG, "an empty body", request);
  expectHr(request.call(u"SetMsgBuffer", {null}), E_INVALIDARG, "a null body", request);
  // A theme by reference, as text, and one beyond 32 bits.
  int32_t unknownTheme = 777;
  com::Variant themeRef;
  themeRef.vt = VT_BYREF | VT_I4;
  themeRef.plVal = &unknownTheme;
  check(FAILED(client.call(u"CloseTheme", {themeRef})) && client.error().hasInfo,
        "CloseTheme of an unknown theme by reference");
  check(
      FAILED(client.call(u"CloseTheme", {com::Variant::ofText(u"778")})) && client.error().hasInfo,
      "CloseTheme of an unknown theme as text");
  com::Variant hugeTheme;
  hugeTheme.vt = VT_I8;
  hugeTheme.llVal = 1LL << 33;
  expectHr(client.call(u"CloseTheme", {hugeTheme}), DISP_E_OVERFLOW, "a theme beyond 32 bits",
           client);
  // Objects of the wrong class, none, and a text where an object belongs.
  com::ComScript storable = make(u"Vela.VelaStorable");
  com::ComScript storeOptions = make(u"Vela.VelaStoreOptions");
  const struct {
    const char* what;
    const char16_t* member;
    com::Variant arg;
    HRESULT hr;
  } objects[] = {
      {"Put of a storable", u"Put", com::Variant::ofDispatch(storable.object()), E_INVALIDARG},
      {"Put of nothing", u"Put", com::Variant::ofDispatch(nullptr), E_POINTER},
      {"Get with store options", u"Get", com::Variant::ofDispatch(storeOptions.object()),
       E_INVALIDARG},
      {"InterpretMessage of an outgoing request", u"InterpretMessage",
       com::Variant::ofDispatch(request.object()), E_INVALIDARG},
      {"InterpretMessage of a text", u"InterpretMessage", com::Variant::ofText(u"x"),
       DISP_E_TYPEMISMATCH},
  };
  for (const auto& k : objects) {
    com::Variant result;
    expectHr(client.call(k.member, {k.arg}, &result), k.hr, k.what, client);
  }
  // A timestamp of its own keeps what it is given, unsigned words included.
  com::ComScript stamp = make(u"Vela.VelaTimestamp");
  expectHr(stamp.put(u"Seconds", com::Variant::ofI4(-1)), S_OK, "Seconds", stamp);
  expectHr(stamp.put(u"Milliseconds", com::Variant::ofI4(999)), S_OK, "Milliseconds", stamp);
  check(getOf(stamp, u"Seconds").lVal == -1 && getOf(stamp, u"Milliseconds").lVal == 999,
        "the timestamp did not keep its words");
  expectHr(stamp.put(u"Seconds", com::Variant::ofR8(1e10)), DISP_E_OVERFLOW, "Seconds too large",
           stamp);
  // A long property put from VARIANTs at the edges of the conversion.
  com::Variant ui4Max, hugeDate, cy, i8Min, i8Below;
  ui4Max.vt = VT_UI4;
  ui4Max.lVal = -1;
  hugeDate.vt = VT_DATE;
  hugeDate.date = 1e10;
  cy.vt = VT_CY;
  cy.cyVal.int64 = 25000;  // 2.5
  i8Min.vt = i8Below.vt = VT_I8;
  i8Min.llVal = -2147483648LL;
  i8Below.llVal = -2147483649LL;
  const struct {
    const char* what;
    com::Variant value;
    HRESULT hr;
    int32_t seconds;
  } edges[] = {
      {"2.5 (to even)", com::Variant::ofR8(2.5), S_OK, 2},
      {"3.5 (to even)", com::Variant::ofR8(3.5), S_OK, 4},
      {"-2.5 (to even)", com::Variant::ofR8(-2.5), S_OK, -2},
      {"currency 2.5", cy, S_OK, 2},
      {"true", com::Variant::ofBool(true), S_OK, -1},
      {"a text with blanks", com::Variant::ofText(u" 12 "), S_OK, 12},
      {"a text with an exponent", com::Variant::ofText(u"1e3"), S_OK, 1000},
      {"nothing", empty, S_OK, 0},
      {"the smallest 64-bit value that fits", i8Min, S_OK, INT32_MIN},
      {"one below it", i8Below, DISP_E_OVERFLOW, 0},
      {"an unsigned word above 31 bits", ui4Max, DISP_E_OVERFLOW, 0},
      {"a date far off", hugeDate, DISP_E_OVERFLOW, 0},
      {"not a number", com::Variant::ofR8(__builtin_nan("")), DISP_E_OVERFLOW, 0},
  };
  for (const auto& k : edges) {
    com::ComScript t = make(u"Vela.VelaTimestamp");
    expectHr(t.put(u"Seconds", k.value), k.hr, k.what, t);
    check(getOf(t, u"Seconds").lVal == k.seconds,
          std::string(k.what) + " gave " + std::to_string(getOf(t, u"Seconds").lVal));
  }
  // A refusal of the messaging layer: 0x80040000 with its return code, and its text.
  const HRESULT refused = client.call(u"CloseTheme", {com::Variant::ofI4(12345)});
  check((static_cast<uint32_t>(refused) & 0xFFFF0000u) == 0x80040000u && client.error().hasInfo &&
            client.error().description.find(u"PYLRC_") != std::u16string::npos,
        "a refused CloseTheme: " + hex(refused) + " " + narrow(client.error().description));
  com::Variant options = com::Variant::ofText(u"not options");
  com::Variant none;
  expectHr(client.call(u"Get", {options}, &none), E_INVALIDARG, "Get with a text for options",
           client);
}

// Puts request through session (an early-bound client interface, current
// or obsolete), commits, and gets the answer on the theme the put wrote back.
template <class Session>
com::Ptr<IVelaClientResponse> earlyRoundTrip(Session& session, IVelaClientRequest* request,
                                             const std::string& what) {
  com::Ptr<IVelaClientResponse> response;
  check(session.Put(request) == S_OK && session.CommitLocal() == S_OK, what + " Put");
  int32_t theme = 0;
  check(request->get_Theme(&theme) == S_OK && theme != 0, what + ": no theme written back");
  com::ComScript options = waitingOptions(u"Vela.VelaGetOptions", 30000);
  options.put(u"Theme", com::Variant::ofI4(theme));
  options.put(u"UseTheme", com::Variant::ofBool(true));
  check(session.Get(com::Variant::ofDispatch(options.object()), response.put()) == S_OK && response,
        what + " Get");
  session.CommitLocal();
  return response;
}

// Early binding: the interfaces of the installed type library header,
// called through their tables.
void earlyBinding(com::ComScript& client) {
  com::Ptr<IVelaClient> session;
  com::Ptr<IVelaClientRequest> request;
  com::ComScript made = make(u"Vela.VelaClientRequest");
  expectHr(client.object()->QueryInterface(IID_IVelaClient, session.putVoid()), S_OK,
           "QueryInterface IVelaClient", client);
  expectHr(made.object()->QueryInterface(IID_IVelaClientRequest, request.putVoid()), S_OK,
           "QueryInterface IVelaClientRequest", made);
  if (!session || !request) return;
  const std::string bytes = allBytes('E');
  com::Bstr service(u"OmService"), format(u"OMREQ");
  check(request->put_ServiceName(service.get()) == S_OK, "put_ServiceName");
  check(request->put_FormatName(format.get()) == S_OK, "put_FormatName");
  check(request->put_Persistence(VELA_MSG_PERSISTENCE_NO) == S_OK, "put_Persistence");
  // A length shorter than the data sends that many bytes.
  check(request->SetMsgBuffer(bytesOf(bytes + "tail"), static_cast<int32_t>(bytes.size())) == S_OK,
        "SetMsgBuffer with a length");
  com::Ptr<IVelaClientResponse> response = earlyRoundTrip(*session.get(), request.get(), "early");
  if (!response) return;
  com::Variant correlId;
  check(request->get_CorrelId(&correlId) == S_OK, "get_CorrelId");
  com::Variant body;
  check(response->get_MsgBuffer(&body) == S_OK && bytesIn(body) == bytes, "early answer differs");
  int32_t length = 0;
  check(
      response->get_MsgDataLength(&length) == S_OK && length == static_cast<int32_t>(bytes.size()),
      "early MsgDataLength " + std::to_string(length));
  com::Variant correl;
  const HRESULT correlHr = response->get_CorrelId(&correl);
  check(correlHr == S_OK && bytesIn(correl) == bytesIn(correlId),
        "the answer's correlation id is not the request's: " + hex(correlHr));
  int32_t type = -1;
  check(response->get_MsgType(&type) == S_OK && type == VELA_MSG_TYPE_RESPONSE,
        "MsgType " + std::to_string(type));
}

// The obsolete client interface, a tear-off of the same session, bound early.
void obsoleteInterface(com::ComScript& client) {
  com::Ptr<IVelaClient1> session;
  com::Ptr<IVelaClientRequest> request;
  com::ComScript made = requestOf(bytesOf(std::string("R\x7f\x80\0", 4)));
  expectHr(client.object()->QueryInterface(IID_IVelaClient1, session.putVoid()), S_OK,
           "QueryInterface IVelaClient1", client);
  expectHr(made.object()->QueryInterface(IID_IVelaClientRequest, request.putVoid()), S_OK,
           "QueryInterface IVelaClientRequest", made);
  if (!session || !request) return;
  VARIANT_BOOL connected = VARIANT_FALSE;
  check(session->get_IsConnected(&connected) == S_OK && connected == VARIANT_TRUE,
        "the obsolete interface sees no connection");
  com::Ptr<IVelaClientResponse> response =
      earlyRoundTrip(*session.get(), request.get(), "obsolete");
  com::Variant body;
  check(response && response->get_MsgBuffer(&body) == S_OK &&
            bytesIn(body) == std::string("R\x7f\x80\0", 4),
        "the obsolete interface's answer differs");
  // Its error object is the session's.
  check(session->CloseTheme(4343) != S_OK, "CloseTheme of an unknown theme");
  VARIANT_BOOL any = VARIANT_FALSE;
  check(session->get_AnyError(&any) == S_OK && any == VARIANT_TRUE, "AnyError after a refusal");
  check(
      session->ResetError() == S_OK && session->get_AnyError(&any) == S_OK && any == VARIANT_FALSE,
      "ResetError through the obsolete interface");
}

// Invoke as a script host drives it: named arguments, and the exception of a
// refused call in EXCEPINFO.
void rawInvoke(com::ComScript& client) {
  com::ComScript request = make(u"Vela.VelaClientRequest");
  DISPID ids[2] = {};
  const OLECHAR* names[] = {u"SetMsgBuffer", u"DataLength"};
  expectHr(request.object()->GetIDsOfNames(IID_NULL, const_cast<OLECHAR**>(names), 2, 0, ids), S_OK,
           "GetIDsOfNames with an argument name", request);
  com::Variant args[2] = {com::Variant::ofI4(2), com::Variant::ofText(u"abcd")};
  DISPPARAMS params{args, &ids[1], 2, 1};
  UINT argError = 0;
  EXCEPINFO info{};
  expectHr(request.object()->Invoke(ids[0], IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info,
                                    &argError),
           S_OK, "SetMsgBuffer with a named length", request);
  // A property put without the named DISPID_PROPERTYPUT argument.
  DISPID priority = 0;
  request.idOf(u"Priority", &priority);
  com::Variant value = com::Variant::ofI4(3);
  DISPPARAMS unnamed{&value, nullptr, 1, 0};
  const HRESULT put = request.object()->Invoke(priority, IID_NULL, 0, DISPATCH_PROPERTYPUT,
                                               &unnamed, nullptr, &info, &argError);
  check(put == DISP_E_PARAMNOTOPTIONAL || put == DISP_E_PARAMNOTFOUND || put == S_OK,
        "a put without its named argument: " + hex(put));
  // An argument name the member does not have.
  const OLECHAR* wrong[] = {u"SetMsgBuffer", u"NoSuchArgument"};
  DISPID wrongIds[2] = {};
  expectHr(request.object()->GetIDsOfNames(IID_NULL, const_cast<OLECHAR**>(wrong), 2, 0, wrongIds),
           DISP_E_UNKNOWNNAME, "an unknown argument name", request);
  check(wrongIds[0] == ids[0] && wrongIds[1] == DISPID_UNKNOWN,
        "the ids of an unknown argument name");
  // A property read as a script reads it (get and method flags together),
  // a get with an argument too many, a put of a method.
  DISPID connected = 0;
  client.idOf(u"IsConnected", &connected);
  com::Variant state;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  expectHr(client.object()->Invoke(connected, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                   &none, state.put(), &info, &argError),
           S_OK, "IsConnected read with both flags", client);
  check(state.vt == VT_BOOL && state.boolVal == VARIANT_TRUE, "IsConnected read with both flags");
  com::Variant extra = com::Variant::ofI4(1);
  DISPPARAMS oneMore{&extra, nullptr, 1, 0};
  expectHr(client.object()->Invoke(connected, IID_NULL, 0, DISPATCH_PROPERTYGET, &oneMore,
                                   state.put(), &info, &argError),
           DISP_E_BADPARAMCOUNT, "IsConnected with an argument", client);
  DISPID commit = 0;
  client.idOf(u"CommitLocal", &commit);
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS putOne{&extra, &named, 1, 1};
  expectHr(client.object()->Invoke(commit, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putOne, nullptr,
                                   &info, &argError),
           DISP_E_MEMBERNOTFOUND, "a put of a method", client);
  // A second session connected with its name given by name, the options
  // after it by name too, the rest left out.
  com::ComScript second = make(u"Vela.VelaClient");
  const OLECHAR* connectNames[] = {u"Connect", u"Options", u"Name"};
  DISPID connectIds[3] = {};
  expectHr(second.object()->GetIDsOfNames(IID_NULL, const_cast<OLECHAR**>(connectNames), 3, 0,
                                          connectIds),
           S_OK, "GetIDsOfNames of Connect's arguments", second);
  com::Variant connectArgs[2] = {com::Variant::ofI4(0), com::Variant::ofText(u"OmClient")};
  DISPPARAMS byName{connectArgs, &connectIds[1], 2, 2};
  EXCEPINFO connectInfo{};
  const HRESULT connectHr = second.object()->Invoke(connectIds[0], IID_NULL, 0, DISPATCH_METHOD,
                                                    &byName, nullptr, &connectInfo, &argError);
  check(connectHr == S_OK, "Connect with named arguments: " + hex(connectHr) + " " +
                               narrow(com::bstrView(connectInfo.bstrDescription)));
  SysFreeString(connectInfo.bstrSource);
  SysFreeString(connectInfo.bstrDescription);
  SysFreeString(connectInfo.bstrHelpFile);
  check(getOf(second, u"IsConnected").boolVal == VARIANT_TRUE,
        "the second session is not connected");
  expectHr(second.call(u"Disconnect", {}), S_OK, "Disconnect of the second session", second);
  // A refused messaging call: DISP_E_EXCEPTION and its text.
  DISPID close = 0;
  client.idOf(u"CloseTheme", &close);
  com::Variant theme = com::Variant::ofI4(4242);
  DISPPARAMS one{&theme, nullptr, 1, 0};
  EXCEPINFO refused{};
  const HRESULT hr = client.object()->Invoke(close, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr,
                                             &refused, &argError);
  if (refused.pfnDeferredFillIn) refused.pfnDeferredFillIn(&refused);
  check(hr == DISP_E_EXCEPTION, "a refused call gave " + hex(hr));
  check(FAILED(refused.scode) && refused.bstrDescription &&
            com::bstrView(refused.bstrDescription).find(u"PYLRC_") != std::u16string_view::npos,
        "EXCEPINFO of a refused call: scode " + hex(refused.scode) + " " +
            narrow(com::bstrView(refused.bstrDescription)));
  check(com::bstrView(refused.bstrSource) == u"Vela.VelaClient.1" ||
            com::bstrView(refused.bstrSource) == u"Vela.VelaClient",
        "EXCEPINFO source " + narrow(com::bstrView(refused.bstrSource)));
  SysFreeString(refused.bstrSource);
  SysFreeString(refused.bstrDescription);
  SysFreeString(refused.bstrHelpFile);
}

int run(const char* self) {
  Peer peer;
  if (!peer.start(self) || !peer.waitFor("ready")) {
    std::printf("the element did not start: %s\n", peer.seen.c_str());
    return 1;
  }
  com::ComScript client = make(u"Vela.VelaClient");
  expectHr(client.call(u"Connect", {com::Variant::ofText(u"OmClient")}), S_OK, "Connect", client);
  binaryAndText(client);
  killedElement(client, peer, self);
  exceptionMessage(client, peer);
  syncpoint(client, peer);
  storageQueue(client);
  savedState();
  lateBinding(client);
  earlyBinding(client);
  obsoleteInterface(client);
  rawInvoke(client);
  com::ComScript quit = requestOf(bytesOf("Q"), true);
  put(client, quit);
  const int status = peer.finish();
  check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
        "the element ended with " + std::to_string(status) + ": " + peer.seen);
  expectHr(client.call(u"Disconnect", {}), S_OK, "Disconnect", client);
  if (user::failures) return 1;
  std::printf("pylx client done\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "serve") == 0) return serve(true);
  if (argc == 2 && std::strcmp(argv[1], "answer") == 0) return serve(false);
  (void)argv;
  return run("/proc/self/exe");
}
