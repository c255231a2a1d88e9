// A receiving role whose wait brings nothing commits nothing: an empty
// unit costs a round trip to the queue manager on every wait of an idle
// connector, and on a shared connection it is its owner's to commit.
#include <atomic>
#include <memory>

#include "roles/tests/role_fixture.h"
#include "roles/threads/importer.h"
#include "roles/threads/responder.h"
#include "workqueue/tests/storage_call_counts.h"

namespace {

using namespace yix_test;

// The role, noting its receives and the commits its thread made in them.
template <class Role>
class CountingWaits : public Role {
 public:
  using Role::Role;
  // Joined before this part goes: the thread calls receive until it ends.
  ~CountingWaits() override { this->joinWorker(); }
  int waits() const { return waits_; }
  int commits() const { return commits_; }

 protected:
  int receive(yixVelaComponent& component) override {
    const int before = storageCalls().commits;
    const int rc = Role::receive(component);
    commits_ += storageCalls().commits - before;
    ++waits_;
    return rc;
  }

 private:
  std::atomic<int> waits_{0};
  std::atomic<int> commits_{0};
};

using CountingImporter = CountingWaits<yixImporter>;
using CountingResponder = CountingWaits<yixResponder>;

class EmptyWaitsTest : public RoleTest {
 protected:
  // The standard roles, but the counting importer and responder.
  yixRoleFactory counting() {
    auto standard = yixStandardRoles(nullptr, 50);
    return [this, standard](yixRole role, int opMode,
                            yixStorageDescriptor* descriptor) -> std::unique_ptr<yixTriggerable> {
      if (role == yixRole::Importer) {
        auto made = std::make_unique<CountingImporter>(opMode, descriptor, nullptr);
        made->setReceiveWait(50);
        importer_ = made.get();
        return made;
      }
      if (role == yixRole::Responder) {
        auto made = std::make_unique<CountingResponder>(opMode, descriptor, nullptr);
        made->setReceiveWait(50);
        responder_ = made.get();
        return made;
      }
      return standard(role, opMode, descriptor);
    };
  }

  CountingImporter* importer_ = nullptr;
  CountingResponder* responder_ = nullptr;
};

TEST_F(EmptyWaitsTest, AWaitThatBringsNothingCommitsNothing) {
  for (const int mode : {0, 1, 3}) {
    SCOPED_TRACE(mode);
    server_ =
        std::make_unique<yixServer>(serverConfig_, mode, &sink_, descriptor_.get(), counting());
    client_ =
        std::make_unique<yixClient>(clientConfig_, mode, &sink_, descriptor_.get(), counting());
    ASSERT_TRUE(server_->running());
    ASSERT_TRUE(client_->running());
    ASSERT_EQ(0, server_->event(new yixStartEvent));
    ASSERT_EQ(0, client_->event(new yixStartEvent));
    ASSERT_TRUE(pollUntil([&] { return importer_->waits() >= 3 && responder_->waits() >= 3; }));
    EXPECT_EQ(importer_->commits(), 0);
    EXPECT_EQ(responder_->commits(), 0);
    server_.reset();
    client_.reset();
  }
}

}  // namespace
