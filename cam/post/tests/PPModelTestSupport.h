// Shared fixture of the post-processor model tests: the process-wide
// variable and flag tables and the current definition start and end each
// test as at program start.
#pragma once

#include <gtest/gtest.h>

#include "post/PPRdata.h"
#include "post/PPVariables.h"

class PostTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetPostTables();
    SetCurrentPostDefinition(nullptr);
  }
  void TearDown() override {
    ResetPostTables();
    SetCurrentPostDefinition(nullptr);
  }
};
