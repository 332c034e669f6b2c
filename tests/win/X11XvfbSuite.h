// The fixture base of the X11 test programs: one private X server shared by all
// tests of a suite, started before the first test and stopped after the last.
#pragma once

#include <gtest/gtest.h>

#include "win/X11Xvfb.h"

namespace qx::test {

class TXvfbSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Server = new TXvfb();
    if (!TXvfb::Program().empty()) Server->Start();
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }
  // Skips the test without Xvfb and fails it when the server did not start. A
  // derived SetUp calls this first and returns when IsSkipped() or HasFatalFailure().
  void SetUp() override {
    if (TXvfb::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(Server->Running()) << "Xvfb did not start";
  }

  static inline TXvfb* Server = nullptr;
};

}  // namespace qx::test
