// The model's threads at once: services attach and end (AddBE, RemoveBE),
// the activity timer ages references and rewrites the restart file, and
// the sample thread reads requests and binds new ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "requests/status_rows.h"
#include "testing/fake_agent.h"
#include "testing/fake_request.h"
#include "testing/service_bench.h"

namespace hoz {
namespace {

using testing::FakeSample;
using testing::ServiceSetup;

TEST(ModelThreads, AttachEndAgeAndReadRunTogether) {
  char folder[] = "/tmp/hozthrXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  testing::FakeAgent agent;
  {
    StatBEList list(folder);
    testing::ServiceBench bench;
    FakeSample instances(kSampleInstances, kInteractive, kInstancesRowBytes);
    FakeSample alerts(kSampleAlerts, 1, 396);
    StatBEItem* element = list.AddSubnode("PAYROLL", kKindBusiness);
    element->SetSubnode(instances.NewRequest());
    std::atomic<bool> done{false};

    std::thread timer([&] {
      while (!done) {
        list.AgeAnchorRef();
        list.TestInlineServices();
      }
    });
    std::thread sampler([&] {
      while (!done) {
        static_cast<StatRef*>(instances.requests.FirstObject())->GetData();
        StatRef& request = alerts.NewRequest();
        element->SetSubnode(request);
        request.GetData();
        list.ClearSubnode(request);
        delete &request;
      }
    });
    for (int i = 0; i < 20; ++i) {
      ServiceSetup setup;
      setup.retaininterval = i % 2 ? 0 : 600;
      AvoAnchor* anchor = bench.Attach(setup);
      ASSERT_NE(anchor, nullptr);
      bench.End(anchor);
    }
    done = true;
    timer.join();
    sampler.join();
    EXPECT_EQ(element->ActiveServices, 0u);
    // Those without a retain interval go once nothing reads them; the
    // others all stay.
    int retained = 0;
    for (GenericItem* i = element->anchorList.Head(); i; i = i->Next())
      retained += static_cast<AnchorRef*>(i->Object())->retaininterval == 600 ? 1 : 0;
    EXPECT_EQ(retained, 10);
    EXPECT_FALSE(instances.table.added.empty());
  }
  std::remove((std::string(folder) + "/HOZRST").c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace hoz
