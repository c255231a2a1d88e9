// The exception-message server's form without its window: the controls'
// state, the events the window handled (load, Start, Stop, Quit, the
// element name's change, the timer's tick) and the output box as a line
// sink. A console front end (pylxsems_main.cpp) or a test drives it; it
// drives the ActiveX messaging API through COM scripts, one event at a
// time on one thread.
#pragma once

#include <functional>
#include <string>

#include "com/com_script.h"

namespace pylxsems {

inline constexpr int kDisplay = 0;
inline constexpr int kReturn = 1;

// What the controls show and allow.
struct FormState {
  std::string elementName = "TestElementEMS";
  int action = kDisplay;  // the selected item of the action list
  bool verbose = true;
  bool startEnabled = true;
  bool stopEnabled = false;
  bool nameEnabled = true;
  bool actionEnabled = true;
  bool timerEnabled = false;  // a tick is due every second while set
};

class EmsForm {
 public:
  // Each line written to the output box, without its CR LF; a line that
  // began with CR LF comes as an empty line and then its text.
  using LineSink = std::function<void(const std::string& line)>;
  explicit EmsForm(LineSink sink);
  ~EmsForm();
  EmsForm(const EmsForm&) = delete;
  EmsForm& operator=(const EmsForm&) = delete;

  void SetElementName(const std::string& name);
  void SelectAction(int action);
  void SetVerbose(bool on) { state_.verbose = on; }
  void Start();
  void Stop();
  // One poll of RETURN; nothing while the timer is disabled.
  void Tick();

  const FormState& State() const { return state_; }
  // The output box since the last Start emptied it.
  const std::string& Output() const { return output_; }

 private:
  void write(const std::string& text);
  void writeError(const std::string& description);
  void displayRun();
  void poll();
  void stopControls();

  LineSink sink_;
  FormState state_;
  std::string output_;
  com::ComScript elem_;
  int maxRetry_ = 5;
  std::string sep_ = std::string(30, '_');
};

}  // namespace pylxsems
