#include "agentfw/automation_capsule.h"

TavoAutomationCapsule::TavoAutomationCapsule(std::string command, tavo* request, int row)
    : command_(std::move(command)), request_(request), row_(row) {}

const char* TavoAutomationCapsule::Command() const { return command_.c_str(); }
tavo* TavoAutomationCapsule::Request() const { return request_; }
int TavoAutomationCapsule::DataRowNum() const { return row_; }
void TavoAutomationCapsule::SetResults(int result) { result_ = result; }
void TavoAutomationCapsule::SetMessage(const char* message) { message_ = message ? message : ""; }
int TavoAutomationCapsule::Results() const { return result_; }
const std::string& TavoAutomationCapsule::Message() const { return message_; }
void TavoAutomationCapsule::SetResultText(const char* text) { resultText_ = text ? text : ""; }
const std::string& TavoAutomationCapsule::ResultText() const { return resultText_; }
bool TavoAutomationCapsule::Finished() const { return finished_; }
void TavoAutomationCapsule::MarkFinished() { finished_ = true; }
