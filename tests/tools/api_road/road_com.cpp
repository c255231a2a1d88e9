// A user's script-style program over the COM server zemxhf (and its
// conversion add-on), late-bound through the registration store: each
// record of GOOD (records of LENGTH bytes of FORMAT, or with LENGTH 0 of
// varying length each after its header, as a COBOL program
// wrote them) is parsed and written, copied field by field through the
// Value property into a message made with Create, and converted through
// the stored maps FORMAT_toXml and FORMAT_fromXml; every road must give
// the record's bytes. Each record of RAW is parsed, written and copied
// unchanged, and its conversion is refused with a description holding
// REFUSAL. Exit status 0 when all of that holds.
//   road_com FORMAT LENGTH GOOD RAW REFUSAL
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api_road/record_bytes.h"
#include "com/bstr.h"
#include "com/com_script.h"
#include "com/safearray.h"
#include "com/variant.h"

namespace {

using api_road::expectSame;
using api_road::failures;

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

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

// The bytes the server hands out: an array of VARIANTs holding byte values.
std::string bytesIn(const VARIANT& v) {
  if (v.vt != (VT_ARRAY | VT_VARIANT) || !v.parray) return "<vt " + std::to_string(v.vt) + ">";
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  SafeArrayGetUBound(v.parray, 1, &upper);
  std::string out;
  for (LONG i = lower; i <= upper; ++i) {
    com::Variant element, byte;
    SafeArrayGetElement(v.parray, &i, element.put());
    if (VariantChangeType(&byte, &element, 0, VT_UI1) != S_OK) return "<not a byte>";
    out += static_cast<char>(byte.bVal);
  }
  return out;
}

bool succeeded(HRESULT hr, const char* what, const com::ComScript& script) {
  if (hr == S_OK) return true;
  std::fprintf(stderr, "FAIL: %s: %08x %s\n", what, static_cast<unsigned>(hr),
               narrow(script.error().description).c_str());
  ++failures;
  return false;
}

com::ComScript objectOf(const com::Variant& v) {
  return com::ComScript(v.vt == VT_DISPATCH ? static_cast<IUnknown*>(v.pdispVal) : v.punkVal);
}

com::ComScript message() {
  HRESULT hr = S_OK;
  com::ComScript made = com::ComScript::create(u"Zem.ZemMessage", &hr);
  if (!made.valid()) {
    std::fprintf(stderr, "FAIL: no Zem.ZemMessage: %08x\n", static_cast<unsigned>(hr));
    std::exit(1);
  }
  return made;
}

std::string written(com::ComScript& script) {
  com::Variant out;
  if (!succeeded(script.call(u"Write", {}, &out), "Write", script)) return "<none>";
  return bytesIn(out);
}

com::ComScript parsed(const std::string& record, const std::u16string& format) {
  com::ComScript made = message();
  succeeded(made.call(u"Parse", {bytesOf(record), com::Variant::ofText(format)}), "Parse", made);
  return made;
}

// Every field's Value read from one message and put into a new one.
std::string copied(com::ComScript& from, const std::u16string& format) {
  com::ComScript to = message();
  if (!succeeded(to.call(u"Create", {com::Variant::ofText(format)}), "Create", to)) return "";
  com::Variant count;
  succeeded(from.get(u"NumOfFields", &count), "NumOfFields", from);
  for (LONG i = 0; i < count.lVal; ++i) {
    com::Variant source, name, value, target;
    if (!succeeded(from.call(u"GetField", {com::Variant::ofI4(i)}, &source), "GetField", from))
      continue;
    com::ComScript field = objectOf(source);
    field.get(u"Name", &name);
    // A table or a group goes whole: the field object is the value put.
    com::Variant array, group;
    field.get(u"IsArray", &array);
    field.get(u"IsGroup", &group);
    if (array.boolVal == VARIANT_TRUE || group.boolVal == VARIANT_TRUE)
      value = com::Variant::ofDispatch(field.object());
    else if (!succeeded(field.get(u"Value", &value), "Value get", field))
      continue;
    if (!succeeded(
            to.call(u"GetField", {com::Variant::ofText(com::bstrView(name.bstrVal))}, &target),
            "GetField by name", to))
      continue;
    com::ComScript into = objectOf(target);
    succeeded(into.put(u"Value", value), "Value put", into);
  }
  return written(to);
}

void goodRecord(const std::string& format, const std::string& record, size_t index) {
  const std::u16string name = wide(format);
  com::ComScript source = parsed(record, name);
  expectSame("parsed and written", written(source), record, index);
  expectSame("copied through Value", copied(source, name), record, index);
  com::Variant xml, back, text;
  if (!succeeded(source.call(u"Convert",
                             {com::Variant::ofText(name + u"_toXml"), com::Variant::ofI4(4)}, &xml),
                 "Convert to XML", source))
    return;
  com::ComScript document = objectOf(xml);
  succeeded(document.call(u"Write", {}, &text), "Write XML", document);
  com::ComScript reread = message();
  succeeded(reread.call(u"Parse", {text, com::Variant::ofText(name + u"XML")}), "Parse XML",
            reread);
  if (!succeeded(
          reread.call(u"Convert", {com::Variant::ofText(name + u"_fromXml"), com::Variant::ofI4(4)},
                      &back),
          "Convert back", reread))
    return;
  com::ComScript result = objectOf(back);
  expectSame("through the stored maps", written(result), record, index);
}

void rawRecord(const std::string& format, const std::string& record, const std::string& refusal,
               size_t index) {
  const std::u16string name = wide(format);
  com::ComScript source = parsed(record, name);
  expectSame("parsed and written", written(source), record, index);
  expectSame("copied through Value", copied(source, name), record, index);
  com::Variant xml;
  const HRESULT hr = source.call(
      u"Convert", {com::Variant::ofText(name + u"_toXml"), com::Variant::ofI4(4)}, &xml);
  const std::string description = narrow(source.error().description);
  if (hr != S_OK && description.find(refusal) != std::string::npos) return;
  std::fprintf(stderr, "FAIL: record %zu: Convert gave %08x without \"%s\": %s\n", index,
               static_cast<unsigned>(hr), refusal.c_str(), description.c_str());
  ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  return api_road::runRoad("road_com", argc, argv, goodRecord, rawRecord);
}
