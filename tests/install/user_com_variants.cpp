// A user's own COM client that drives the messaging server's storable and
// the helper-function server's message by IDispatch::Invoke alone with the
// VARIANTs a script host may pass: byte arrays whose lower bound is not 0,
// arguments by reference, a missing or empty optional argument, named
// arguments, and shapes the member cannot take, which are refused; texts
// beyond the BMP and with NULs. Built with the flags of com alone; prints
// "com variants done" when every case holds.
#include <cstdio>
#include <string>
#include <vector>

#include "com/com_script.h"
#include "com/safearray.h"

namespace {

int failures = 0;

void expect(bool condition, const char* what) {
  if (!condition) {
    std::printf("%s\n", what);
    ++failures;
  }
}

// "ABCDEF" as a byte array whose first index is lowerBound.
SAFEARRAY* bytesFrom(LONG lowerBound) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, lowerBound, 6);
  for (LONG i = 0; i < 6; ++i) {
    unsigned char byte = static_cast<unsigned char>('A' + i);
    const LONG index = lowerBound + i;
    SafeArrayPutElement(array, &index, &byte);
  }
  return array;
}

com::Variant arrayVariant(SAFEARRAY* array) {
  com::Variant value;
  value.vt = VT_ARRAY | VT_UI1;
  value.parray = array;  // the Variant owns and destroys it
  return value;
}

std::string bufferOf(com::ComScript& storable) {
  com::Variant text;
  if (storable.get(u"MsgBufferAsString", &text) != S_OK || text.vt != VT_BSTR) return "?";
  std::string out;
  for (UINT i = 0; i < SysStringLen(text.bstrVal); ++i) out += static_cast<char>(text.bstrVal[i]);
  return out;
}

// Invoke with named arguments: names[0] is the member, the rest name the
// arguments, which go in the order the names give them.
HRESULT invokeNamed(IDispatch* object, std::vector<const char16_t*> names,
                    std::vector<VARIANT> args, WORD flags) {
  std::vector<DISPID> ids(names.size());
  std::vector<LPOLESTR> texts;
  for (const char16_t* name : names) texts.push_back(const_cast<LPOLESTR>(name));
  HRESULT hr =
      object->GetIDsOfNames(IID_NULL, texts.data(), static_cast<UINT>(texts.size()), 0, ids.data());
  if (FAILED(hr)) return hr;
  // Invoke takes the arguments last first; the named ones lead.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  std::vector<DISPID> named(ids.begin() + 1, ids.end());
  std::vector<DISPID> namedReversed(named.rbegin(), named.rend());
  DISPPARAMS params{reversed.data(), namedReversed.data(), static_cast<UINT>(reversed.size()),
                    static_cast<UINT>(namedReversed.size())};
  UINT argError = 0;
  return object->Invoke(ids[0], IID_NULL, 0, flags, &params, nullptr, nullptr, &argError);
}

// text as a byte array whose first index is lowerBound.
SAFEARRAY* bytesOf(const std::string& text, LONG lowerBound) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, lowerBound, static_cast<ULONG>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    const LONG index = lowerBound + static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &byte);
  }
  return array;
}

std::string narrow(const com::Variant& text) {
  std::string out;
  if (text.vt != VT_BSTR) return "?";
  for (UINT i = 0; i < SysStringLen(text.bstrVal); ++i) out += static_cast<char>(text.bstrVal[i]);
  return out;
}

// The value of the helper-function message's field b, as its text shows it.
std::string valueOfB(com::ComScript& message) {
  com::Variant text;
  if (message.call(u"WriteToString", {}, &text) != S_OK) return "?";
  const std::string xml = narrow(text);
  const size_t start = xml.find("<b>");
  const size_t end = xml.find("</b>");
  return start == std::string::npos || end == std::string::npos
             ? "?"
             : xml.substr(start + 3, end - start - 3);
}

// BSTRs as a script host makes them: a character beyond the BMP (a
// surrogate pair) comes back whole; a NUL or a lone surrogate in a value,
// which XML cannot hold, is refused with the value kept; a field name with
// a NUL finds no other field (the name before the NUL) but is refused.
void helperTexts() {
  HRESULT hr = S_OK;
  com::ComScript message = com::ComScript::create(u"Zem.ZemMessage", &hr);
  const std::u16string smile = u"x\U0001F600y";
  expect(message.call(u"Parse", {com::Variant::ofText(u"<a><b>" + smile + u"</b><c>z</c></a>"),
                                 com::Variant::ofText(u""), com::Variant::ofI4(1)}) == S_OK,
         "Parse of a text beyond the BMP failed");
  com::Variant b;
  expect(
      message.call(u"FindField", {com::Variant::ofText(u"b")}, &b) == S_OK && b.vt == VT_DISPATCH,
      "FindField b failed");
  if (b.vt != VT_DISPATCH) return;
  com::ComScript field = com::ComScript::holding(b.pdispVal);
  const auto valueIs = [&](const std::u16string& expected) {
    com::Variant text;
    return field.call(u"GetString", {}, &text) == S_OK && text.vt == VT_BSTR &&
           com::bstrView(text.bstrVal) == expected;
  };
  expect(valueIs(smile), "a text beyond the BMP came back changed");
  for (const std::u16string& bad : {std::u16string(u"p\0q", 3), std::u16string(u"r\xD800s", 3)})
    expect(field.put(u"Value", com::Variant::ofText(bad)) == static_cast<HRESULT>(0x80044EEA) &&
               valueIs(smile),
           "a value XML cannot hold was taken or lost the value");
  com::Variant found;
  expect(message.call(u"FindField", {com::Variant::ofText(std::u16string(u"c\0junk", 6))},
                      &found) == static_cast<HRESULT>(0x80044F4F) &&
             message.error().description.find(u"Field name holds a NUL character.") !=
                 std::u16string::npos,
         "a field name with a NUL was not refused");
}

// The helper-function server's message parses its data from every shape a
// script host passes; Write answers an array of VARIANTs, one VT_I2 a byte.
void helperMessage() {
  HRESULT hr = S_OK;
  com::ComScript message = com::ComScript::create(u"Zem.ZemMessage", &hr);
  if (!message.valid()) {
    std::printf("Zem.ZemMessage not created: %08x\n", static_cast<unsigned>(hr));
    ++failures;
    return;
  }
  const com::Variant standalone = com::Variant::ofI4(1);
  struct Shape {
    const char* what;
    std::string value;
    LONG lowerBound;
    enum { Array, VariantRef, ArrayRef, TextRef } form;
  };
  for (const Shape& shape : {Shape{"an array starting at 7", "p", 7, Shape::Array},
                             Shape{"an array starting at -2", "q", -2, Shape::Array},
                             Shape{"a VARIANT by reference", "r", 1, Shape::VariantRef},
                             Shape{"an array by reference", "s", 3, Shape::ArrayRef},
                             Shape{"a text by reference", "t", 0, Shape::TextRef}}) {
    const std::string xml = "<a><b>" + shape.value + "</b></a>";
    com::Variant inner;
    inner.vt = VT_ARRAY | VT_UI1;
    inner.parray = bytesOf(xml, shape.lowerBound);
    SAFEARRAY* held = inner.parray;
    BSTR text = SysAllocStringLen(std::u16string(xml.begin(), xml.end()).c_str(),
                                  static_cast<UINT>(xml.size()));
    com::Variant data;
    if (shape.form == Shape::Array) {
      data = inner;
    } else if (shape.form == Shape::VariantRef) {
      data.vt = VT_BYREF | VT_VARIANT;
      data.pvarVal = &inner;
    } else if (shape.form == Shape::ArrayRef) {
      data.vt = VT_BYREF | VT_ARRAY | VT_UI1;
      data.pparray = &held;
    } else {
      data.vt = VT_BYREF | VT_BSTR;
      data.pbstrVal = &text;
    }
    hr = message.call(u"Parse", {data, com::Variant::missing(), standalone});
    if (hr != S_OK || valueOfB(message) != shape.value) {
      std::printf("Parse of %s: %08x, b is %s\n", shape.what, static_cast<unsigned>(hr),
                  valueOfB(message).c_str());
      ++failures;
    }
    SysFreeString(text);
  }
  // Named: the options before the data; an empty format name is none.
  com::Variant named;
  named.vt = VT_ARRAY | VT_UI1;
  named.parray = bytesOf("<a><b>u</b></a>", 4);
  expect(invokeNamed(message.object(), {u"Parse", u"Options", u"FormatName", u"Data"},
                     {standalone, com::Variant(), named}, DISPATCH_METHOD) == S_OK &&
             valueOfB(message) == "u",
         "Parse with named arguments in another order failed");
  // A matrix holds no byte string: refused, the message kept.
  SAFEARRAYBOUND square[2] = {{2, 1}, {2, 1}};
  com::Variant matrix;
  matrix.vt = VT_ARRAY | VT_UI1;
  matrix.parray = SafeArrayCreate(VT_UI1, 2, square);
  expect(FAILED(message.call(u"Parse", {matrix, com::Variant::missing(), standalone})) &&
             valueOfB(message) == "u",
         "Parse of a matrix was taken or lost the message");
  com::Variant written;
  expect(message.call(u"Write", {com::Variant::missing()}, &written) == S_OK &&
             written.vt == (VT_ARRAY | VT_VARIANT),
         "Write did not answer an array of VARIANTs");
  if (written.vt == (VT_ARRAY | VT_VARIANT)) {
    LONG lower = -1;
    LONG upper = -1;
    SafeArrayGetLBound(written.parray, 1, &lower);
    SafeArrayGetUBound(written.parray, 1, &upper);
    VARIANT first;
    VariantInit(&first);
    const LONG zero = 0;
    SafeArrayGetElement(written.parray, &zero, &first);
    expect(lower == 0 && upper > 10 && first.vt == VT_I2 && first.iVal > 0 && first.iVal < 256,
           "Write answered other elements");
    VariantClear(&first);
  }
  helperTexts();
}

}  // namespace

int main() {
  HRESULT hr = S_OK;
  com::ComScript storable = com::ComScript::create(u"Vela.VelaStorable", &hr);
  if (!storable.valid()) {
    std::printf("Vela.VelaStorable not created: %08x\n", static_cast<unsigned>(hr));
    return 1;
  }
  // A byte array that starts at 5, the data length left out: all six bytes.
  expect(storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(5))}) == S_OK,
         "an array starting at 5 was refused");
  expect(bufferOf(storable) == "ABCDEF", "an array starting at 5 was read from index 0");
  // One starting at -3 and a length by reference.
  int32_t length = 4;
  com::Variant lengthRef;
  lengthRef.vt = VT_BYREF | VT_I4;
  lengthRef.plVal = &length;
  expect(storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(-3)), lengthRef}) == S_OK,
         "an array starting at -3 with a length by reference was refused");
  expect(bufferOf(storable) == "ABCD", "an array starting at -3 gave other bytes");
  // The array by reference through a VARIANT by reference.
  com::Variant inner = arrayVariant(bytesFrom(1));
  com::Variant outer;
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &inner;
  expect(storable.call(u"SetMsgBuffer", {outer, com::Variant::ofI4(3)}) == S_OK,
         "a VARIANT by reference holding an array was refused");
  expect(bufferOf(storable) == "ABC", "a VARIANT by reference gave other bytes");
  SAFEARRAY* held = bytesFrom(2);
  com::Variant arrayRef;
  arrayRef.vt = VT_BYREF | VT_ARRAY | VT_UI1;
  arrayRef.pparray = &held;
  expect(storable.call(u"SetMsgBuffer", {arrayRef, com::Variant::ofI4(2)}) == S_OK,
         "an array by reference was refused");
  expect(bufferOf(storable) == "AB", "an array by reference gave other bytes");
  SafeArrayDestroy(held);
  // The optional length missing (as a script host leaves it out) is its
  // default, all bytes.
  expect(
      storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(0)), com::Variant::missing()}) == S_OK,
      "a missing optional length was refused");
  expect(bufferOf(storable) == "ABCDEF", "a missing optional length was not the default");
  // Named: the length by its name, before the buffer.
  com::Variant five = com::Variant::ofI4(5);
  com::Variant named = arrayVariant(bytesFrom(7));
  expect(invokeNamed(storable.object(), {u"SetMsgBuffer", u"DataLength", u"Buffer"}, {five, named},
                     DISPATCH_METHOD) == S_OK,
         "named arguments in another order were refused");
  expect(bufferOf(storable) == "ABCDE", "named arguments were taken by position");
  expect(invokeNamed(storable.object(), {u"SetMsgBuffer", u"NoSuchArgument"}, {five},
                     DISPATCH_METHOD) == DISP_E_UNKNOWNNAME,
         "an unknown argument name was not refused");
  // A property put names its value DISPID_PROPERTYPUT.
  {
    DISPID id = 0;
    expect(storable.idOf(u"Theme", &id) == S_OK, "no Theme");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 0;
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &put, 1, 1};
    UINT argError = 0;
    hr = storable.object()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                                   &argError);
    expect(hr == S_OK, "a property put with DISPID_PROPERTYPUT was refused");
  }
  // An empty VARIANT is no missing argument: it is the length 0, no data.
  expect(storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(0)), com::Variant()}) == S_OK,
         "an empty length was refused");
  expect(bufferOf(storable).empty(), "an empty length kept data");
  // Shapes a byte buffer cannot be and lengths it cannot have: refused,
  // the data kept.
  expect(storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(0))}) == S_OK, "six bytes");
  SAFEARRAYBOUND square[2] = {{2, 1}, {2, 1}};
  com::Variant matrix;
  matrix.vt = VT_ARRAY | VT_UI1;
  matrix.parray = SafeArrayCreate(VT_UI1, 2, square);
  expect(storable.call(u"SetMsgBuffer", {matrix}) == E_INVALIDARG, "a matrix was taken");
  expect(storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(0)),
                                         com::Variant::ofText(u"many")}) == DISP_E_TYPEMISMATCH,
         "a length of text was taken");
  expect(
      storable.call(u"SetMsgBuffer", {arrayVariant(bytesFrom(0)), com::Variant::ofI4(7)}) == E_FAIL,
      "a length beyond the array was taken");
  expect(storable.error().description ==
             u"Specified data length is greater than actual buffer length.",
         "a length beyond the array was not described");
  expect(bufferOf(storable) == "ABCDEF", "a refused buffer changed the message");
  helperMessage();
  if (failures) return 1;
  std::printf("com variants done\n");
  return 0;
}
