// qzhost end to end on a scenario whose call gives the model interface a
// null pointer where it takes an address (the toy entry qzhost_toy_subtype):
// the refusal is a fault of that call, named with the refusing call and its
// argument, and the run ends with 1, while the same call with every address
// given passes. The scenario is written by the test, not bundled: every
// bundled scenario must pass.
//
// Workload: one qzhost run of two calls on a one-line model.
#include <gtest/gtest.h>

#include <string>

#include "qzhost_run.h"

namespace qz::test {
namespace {

using NullRecord = QzhostScratch;

// The header summary of the first element asked with, then without, the
// address of its subtype (lines 7 and 8).
constexpr const char* kScenario =
    "load @TOY@\n"
    "model\n"
    "header\n"
    "view\n"
    "base = line 0 0 10 0\n"
    "endmodel\n"
    "call qzhost_toy_subtype 0 expect 0\n"
    "call qzhost_toy_subtype 1\n";

TEST_F(NullRecord, ACallThatGivesTheModelInterfaceANullFailsNamingTheCallAndTheArgument) {
  put_file("null_address.scn", kScenario);
  const HostRun r = run("null_address.scn");
  EXPECT_EQ(r.status, 1) << r.errors;
  const std::string fault = "C_mgqry_gethdr refused a null pointer as its argument subtype";
  EXPECT_NE(r.errors.find("null_address.scn:8: qzhost_toy_subtype: fault: " + fault + "\n"), std::string::npos)
      << r.errors;
  EXPECT_EQ(r.errors.find("null_address.scn:7:"), std::string::npos) << "the call with an address is no fault";
  // The transcript: the first call passed, the second names the fault and failed.
  const std::size_t first = r.transcript.find("call 1 qzhost_toy_subtype (line 7)\n");
  const std::size_t second = r.transcript.find("call 2 qzhost_toy_subtype (line 8)\n");
  ASSERT_NE(first, std::string::npos) << r.transcript;
  ASSERT_NE(second, std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.substr(first, second - first).find("  passed\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("  fault: " + fault + "\n  FAILED\n", second), std::string::npos) << r.transcript;
}

}  // namespace
}  // namespace qz::test
