// Shared fixtures of the CL record tests: a clean registry and clean
// program-wide values for every test, a recording post-processor context,
// and archive helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "model/CLdata.h"
#include "model/ClRecordingPostContext.h"
#include "post/PPVariables.h"

class ClRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClRecordClasses();
    g_PendingRapid = 0;
    g_RecordExtra = 0;
    g_LastPostRecordType = 0;
    g_PostTurret = -1;
    g_PostNextTurret = -1;
    g_ListLengthFactor = 1.0;
    g_ListSpeedFactor = 1.0;
    g_RecordLevel = 0;
    g_OpNumberRecords = 0;
  }

  CClRecordingPostContext pp;
};

// The bytes that Serialize writes for a record.
inline std::vector<BYTE> StoreRecord(CCLdata& record) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

// A new record of the same class loaded from the bytes.
inline std::unique_ptr<CCLdata> LoadRecord(const CRuntimeClass* cls, std::vector<BYTE> bytes) {
  std::unique_ptr<CCLdata> record(static_cast<CCLdata*>(cls->CreateObject()));
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  record->Serialize(ar);
  ar.Close();
  return record;
}

// One record of each motion and modal class with values that survive
// single precision, so that the XML form gives them back unchanged.
std::vector<std::unique_ptr<CCLdata>> MakeSampleRecords();
