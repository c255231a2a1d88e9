/*
 * Turns a role value into the thread object that plays it: the returned factory builds one of four
 * role classes over the method table, sets its receive wait and hands it back through its base
 * type.
 */
#include "roles/threads/exporter.h"
#include "roles/threads/importer.h"
#include "roles/threads/reporter.h"
#include "roles/threads/responder.h"
#include "yixfw320/yix_role_threads.h"

yixRoleFactory yixStandardRoles(const yixILSArray* methods, int32_t receiveWait) {
  // The table is captured as a pointer, so it has to outlive the factory.
  return
      [methods, receiveWait](yixRole role, int opMode,
                             yixStorageDescriptor* descriptor) -> std::unique_ptr<yixTriggerable> {
        std::unique_ptr<yixRecoverable> made;
        switch (role) {
          case yixRole::Importer:
            made = std::make_unique<yixImporter>(opMode, descriptor, methods);
            break;
          case yixRole::Reporter:
            made = std::make_unique<yixReporter>(descriptor, methods);
            break;
          case yixRole::Exporter:
            made = std::make_unique<yixExporter>(descriptor, methods);
            break;
          case yixRole::Responder:
            made = std::make_unique<yixResponder>(opMode, descriptor, methods);
            break;
        }
        // A role outside the four cases leaves made empty, and the caller gets null.
        if (made) made->setReceiveWait(receiveWait);
        return made;
      };
}
