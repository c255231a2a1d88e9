// vobcheck: checks the definitions stored in a namespace of the repository.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "check_cmd_line.h"
#include "validation.h"
#include "vobcore/accessor_error.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/namespace_object.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/tool_messages.h"
#include "vobtool/tool_run.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

// A run that ends on a repository error exits with this code.
constexpr int kFailedRun = 2;

// One connection of the run; made anew every so many passes.
struct Connection {
  explicit Connection(VobStanzaDir* connected)
      : dir(connected), repository(std::unique_ptr<VobStanzaDir>(connected)) {}
  VobStanzaDir* dir;  // the repository's
  VobRepository repository;
};

// How a name read below the context's namespace is written from the root.
std::string relativeHint(const VobId& given, const VobId& context) {
  return "A namespace without the leading ':' is sought below the context's namespace '" +
         context.print() + "'; from the root, write '-ns " + given.makeAbs().print() + "'";
}

VobNamespace& namespaceOf(Connection& connection, const VobId& given,
                          VobCountRef<VobObject>& holder) {
  VobRepository& repository = connection.repository;
  // A name without the leading ':' counts from the context's namespace;
  // one that is not there is named as it was sought.
  const VobId context = repository.defaultNamespace();
  const bool below = given.isRelative() && !context.isRoot();
  const VobId id = below ? given.compose(context) : given.makeAbs();
  if (!repository.exists(id))
    VobCmdError::trace(VobUtilityErrorMsg::optBadArgument("ns") + "\n" +
                           VobUtilityErrorMsg::namespaceNotExists(id) +
                           (below ? "\n" + relativeHint(given, context) : std::string()),
                       false);
  // The object model always has a root; a store without its entry holds
  // no repository, and checking nothing there is no success.
  if (id.isRoot() && !connection.dir->exists(id))
    VobCmdError::trace(
        VobUtilityErrorMsg::rootNotExists(vobToLdapString(connection.dir->getRootDn())), false);
  if (id.isRoot()) return repository.root();
  holder = repository.get(id);
  if (holder->domain() != VobNamespaceDomain::getInstance())
    VobAccessorError::badCast(*holder, VobObject::rttiClassInfo());
  return static_cast<VobNamespace&>(*holder);
}

}  // namespace

int main(int argc, char** argv) {
  VOB_TRACE_ENTRY(<< "argc(" << argc << ") ");
  VobCmdLine line(argc, argv);
  VobCheckCmdLineParser parser;
  parser.interpret(line);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Parsing the command line done." << std::flush;
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - " << parser.getConnData() << " loopCount(" << parser.loopCount()
                     << ") connCount(" << parser.connCount() << ") syntaxOnly("
                     << parser.isSyntaxOnly() << ")" << std::flush;

  VobChecker checker;
  VobToolRun::step(
      [&] {
        VobMsgFormatModule::install();
        if (!parser.isSyntaxOnly()) checker.loadValidators();
        VobConnector connector(parser.getConnData());
        std::optional<Connection> connection;
        for (int32_t pass = 0; pass < parser.loopCount(); ++pass) {
          if (pass % parser.connCount() == 0) {
            if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Disconnecting..." << std::flush;
            connection.reset();
            connection.emplace(connector.connect());
          }
          VobCountRef<VobObject> holder;
          VobNamespace& nameSpace = namespaceOf(*connection, parser.nameSpace(), holder);
          checker.validateNamespace(nameSpace, parser.withSubNamespaces());
        }
        connection.reset();
        if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Done" << std::flush;
        checker.printTotal(std::cout, false);
      },
      [&] { checker.printTotal(std::cout, true); }, kFailedRun);
  return checker.invalidCount() > 0 ? 1 : 0;
}
