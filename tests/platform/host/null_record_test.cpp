// qzhost end to end on a scenario whose call gives the model interface a
// null pointer where it takes an address (the bundled null_address.scn and
// the toy entry qzhost_toy_subtype): the refusal is a fault of that call,
// named with the refusing call and its argument, and the run ends with 1,
// while the same call with every address given passes.
//
// Workload: one qzhost run of two calls on a one-line model.
#include <gtest/gtest.h>

#include <string>

#include "qzhost_run.h"

namespace qz::test {
namespace {

using NullRecord = QzhostScratch;

TEST_F(NullRecord, ACallThatGivesTheModelInterfaceANullFailsNamingTheCallAndTheArgument) {
  const HostRun r = run("null_address.scn");
  EXPECT_EQ(r.status, 1) << r.errors;
  const std::string fault = "C_mgqry_gethdr refused a null pointer as its argument subtype";
  EXPECT_NE(r.errors.find("null_address.scn:11: qzhost_toy_subtype: fault: " + fault + "\n"), std::string::npos)
      << r.errors;
  EXPECT_EQ(r.errors.find("null_address.scn:10:"), std::string::npos) << "the call with an address is no fault";
  // The transcript: the first call passed, the second names the fault and failed.
  const std::size_t first = r.transcript.find("call 1 qzhost_toy_subtype (line 10)\n");
  const std::size_t second = r.transcript.find("call 2 qzhost_toy_subtype (line 11)\n");
  ASSERT_NE(first, std::string::npos) << r.transcript;
  ASSERT_NE(second, std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.substr(first, second - first).find("  passed\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  fault: " + fault + "\n  FAILED\n", second), std::string::npos) << r.transcript;
}

}  // namespace
}  // namespace qz::test
