#pragma once

#include <gtest/gtest.h>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"

// Every test of the platform layer starts on a fresh desk; a failure shows the desk as it was.
class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override { desk::Desktop::Reset(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << driver.Dump();
  }
  desk::Driver driver;
};
