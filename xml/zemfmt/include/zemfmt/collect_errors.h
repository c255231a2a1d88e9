// The validation entries are looked up by name, so nothing may leave them:
// zemCollectErrors runs a check and appends what it raises as one text.
#pragma once
#include <exception>
#include <list>
#include <string>

#include "vobutil/error.h"

template <typename Check>
void zemCollectErrors(std::list<std::string>& messages, Check&& check) {
  try {
    check();
  } catch (const VobErrorFull& error) {
    messages.push_back(error.getErrString());
  } catch (const VobError& error) {
    messages.push_back(error.getErrorMessage());
  } catch (const std::exception& error) {
    messages.push_back(error.what());
  } catch (...) {
    messages.push_back("Unknown exception.");
  }
}
