#include "ems_form.h"

#include "message_report.h"
#include "return_poll.h"
#include "script_calls.h"

namespace pylxsems {
namespace {

constexpr const char* kNewLine = "\r\n";
constexpr int32_t kPeekFirst = 512;
constexpr int32_t kPeekNext = 1024;
constexpr const char* kActions[] = {"DISPLAY", "RETURN"};

}  // namespace

EmsForm::EmsForm(LineSink sink) : sink_(std::move(sink)) {}

EmsForm::~EmsForm() = default;

void EmsForm::write(const std::string& text) {
  const std::string line = text + kNewLine;
  output_ += line;
  if (!sink_) return;
  size_t begin = 0;
  for (size_t end; (end = line.find(kNewLine, begin)) != std::string::npos; begin = end + 2)
    sink_(line.substr(begin, end - begin));
}

void EmsForm::writeError(const std::string& description) {
  write(std::string(kNewLine) + "ERROR:");
  write(description);
}

void EmsForm::SetElementName(const std::string& name) {
  state_.elementName = name;
  state_.startEnabled = !name.empty();
}

void EmsForm::SelectAction(int action) {
  if (action == kDisplay || action == kReturn) state_.action = action;
}

void EmsForm::Start() {
  if (!state_.startEnabled) return;
  output_.clear();
  try {
    if (!elem_.valid()) elem_ = Create(u"Vela.VelaBusinessElement");
    if (!GetBool(elem_, u"IsConnected")) {
      write("Initializing EMS Server as " + state_.elementName);
      std::u16string name(state_.elementName.begin(), state_.elementName.end());
      Call(elem_, u"Connect", {com::Variant::ofText(name)});
    }
    write(std::string("Action is ") + kActions[state_.action]);
    state_.stopEnabled = true;
    state_.startEnabled = state_.nameEnabled = state_.actionEnabled = false;
    if (state_.action == kDisplay) {
      displayRun();
      Stop();
    } else {
      write(std::string(kNewLine) + "Vela Exception Message Return");
      write(sep_ + kNewLine);
      state_.timerEnabled = true;
    }
  } catch (const FormError& error) {
    writeError(error.what());
  }
}

void EmsForm::stopControls() {
  state_.stopEnabled = false;
  state_.startEnabled = !state_.elementName.empty();
  state_.nameEnabled = state_.actionEnabled = true;
  state_.timerEnabled = false;
}

void EmsForm::Stop() {
  try {
    stopControls();
    if (elem_.valid() && GetBool(elem_, u"IsConnected")) Call(elem_, u"Disconnect", {});
  } catch (const FormError& error) {
    writeError(error.what());
  }
}

void EmsForm::displayRun() {
  com::ComScript options = ExceptionGetOptions(kPeekFirst);
  write(std::string(kNewLine) + "Vela Exception Message Display");
  write(sep_ + kNewLine);
  const WriteLine line = [this](const std::string& text) { write(text); };
  for (;;) {
    com::Variant got;
    Call(elem_, u"Get", {com::Variant::ofDispatch(options.object())}, &got);
    com::ComScript request = ObjectOf(got);
    if (!request.valid()) break;
    com::Variant interpreted;
    Call(elem_, u"InterpretMessage",
         {com::Variant::ofDispatch(request.object()), com::Variant::ofI4(1)}, &interpreted);
    com::ComScript info = ObjectOf(interpreted);
    write(std::string("Message received. Processing ...") + kNewLine);
    WriteMessageReport(elem_, info, request, line);
    write(sep_ + kNewLine);
    const int32_t theme = GetInt(info, u"Theme");
    if (theme != 0) Call(elem_, u"CloseTheme", {com::Variant::ofI4(theme)});
    Put(options, u"Operation", com::Variant::ofI4(kPeekNext));
  }
  write("No more messages");
}

void EmsForm::Tick() {
  if (!state_.timerEnabled) return;
  try {
    ReturnOneMessage(elem_, maxRetry_, state_.verbose, sep_,
                     [this](const std::string& text) { write(text); });
  } catch (const FormError& error) {
    writeError(error.what());
    state_.timerEnabled = false;
    Stop();
  }
}

}  // namespace pylxsems
