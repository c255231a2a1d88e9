// The error scopes of a repository tool's main. A step that fails with a
// repository error prints the error's one line and ends the tool with exit
// code 1, after the totals "with error" when the step has totals; memory
// exhaustion prints "Out of memory." and ends the tool without totals.
#pragma once

#include <functional>

#include "vobtool_export.h"

class VobCmdInterpreter;
struct VobConnData;
class VobImporter;
class VobStanzaDir;

class VOBTOOL_EXPORT VobToolRun {
 public:
  // Runs body; returns only when it succeeded. A repository error ends
  // the tool with errorCode.
  static void step(const std::function<void()>& body,
                   const std::function<void()>& totalsWithError = {}, int errorCode = 1);
  // The start of a tool: one empty line, then the whole command line read
  // by the parser (whose errors end the tool).
  static void parse(int argc, char** argv, VobCmdInterpreter& parser);
  // Installs the message-format module and connects (utility mode); the
  // caller owns the result. Failures end the tool as in step.
  static VobStanzaDir* connect(const VobConnData& data);
  // The importing step: go, then the totals; a repository error prints
  // its line and the totals "with error" and ends the tool with 1.
  static void import(VobImporter& importer, const std::function<void()>& go);
};
