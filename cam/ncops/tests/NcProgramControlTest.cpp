// Checks the program control operations as a run drives them: remark lines
// printed one record each, the order of a stop's spindle, coolant and stop
// records, post-processor functions with an empty first pair, dwell and
// skip records, indexing with its absolute and incremental modes and its
// executable copy; their texts, Edit through the edit host and the checks
// of the indexing dialog.
#include <cstring>
#include <memory>

#include "NcOpsTestSupport.h"
#include "core/StringTable.h"
#include "core/TempFile.h"
#include "model/UnitFormat.h"
#include "ncops/NcProgramControl.h"

namespace {

class NcProgramControlTest : public NcOpsTest {
 protected:
  NcProgramControlTest() { StartMachine(MACHINE_MILL); }
};

TEST_F(NcProgramControlTest, RemarkPrintsEachLineTrimmed) {
  CNC_Remark remark(CString("  Obróbka zgrubna \r\n\t\n  koniec"));
  Run(remark);
  EXPECT_EQ(Records(), (Strings{"PPRINT 'Obróbka zgrubna'", "PPRINT ''", "PPRINT 'koniec'"}));
}

TEST_F(NcProgramControlTest, StopEmitsSpindleThenCoolantThenStop) {
  struct Case {
    int kind, spindle, coolant;
    Strings records;
  };
  const Case cases[] = {
      {1, 1, 1, {"SPINDLE", "COOLANT", "STOP 1"}},
      {1, 0, 1, {"COOLANT", "STOP 1"}},
      {0, 1, 0, {"SPINDLE", "STOP 0"}},
      {0, 0, 0, {"STOP 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << c.spindle << c.coolant);
    StartMachine(MACHINE_MILL);
    CNC_Stop stop(c.spindle, c.coolant);
    stop.nStopKind = c.kind;
    Run(stop);
    EXPECT_EQ(Records(), c.records);
    EXPECT_EQ(mt.nSpindleDir, c.spindle ? 2 : 0);
  }
}

TEST_F(NcProgramControlTest, PpfunEmitsEveryPairWithAFunction) {
  CNC_Ppfun fn;
  fn.nFunction[1] = 12;
  fn.dValue[1] = 1.5;
  fn.nFunction[3] = -4;
  fn.dValue[3] = 2;
  Run(fn);
  EXPECT_EQ(Records(), (Strings{"PPFUN 12 1.5", "PPFUN -4 2"}));
  CString parameters = "x";
  fn.GetOpParameters(parameters);
  EXPECT_EQ(parameters, "");
}

TEST_F(NcProgramControlTest, DelayAndSkipEmitTheirRecords) {
  CNC_Delay delay(90.0);
  Run(delay);
  CNC_Skip skip(1);
  Run(skip);
  EXPECT_EQ(Records(), (Strings{"DWELL", "OPSKIP"}));
  EXPECT_NEAR(mt.dblCycleTime, 1.5, 1e-9);  // minutes
  EXPECT_EQ(g_SkipState, 1);
  EXPECT_EQ(doc.estimates.GetCount(), 2);
}

TEST_F(NcProgramControlTest, IndexHandsItsModeToTheMachineTool) {
  CNC_Index absolute('B', 30, 0, 1);
  Run(absolute);
  CNC_Index incremental('B', 15, 1, 2);
  Run(incremental);
  EXPECT_EQ(Records(), (Strings{"INDEX B 30 mode 1 dir 1", "INDEX B 15 mode 2 dir 2"}));
  EXPECT_DOUBLE_EQ(mt.GetAxisPosition('B'), 45.0);
}

TEST_F(NcProgramControlTest, IndexRunsOnALathe) {
  StartMachine(MACHINE_LATHE);
  CNC_Index index('C', 90, 0, 1);
  Run(index);
  EXPECT_EQ(Records(), Strings{"INDEX C 90 mode 1 dir 1"});
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(NcProgramControlTest, EveryOperationHasAnExecutableCopy) {
  CNC_Index index('A', 45, 1, 2);
  CNC_Remark remark(CString("a"));
  CNC_Ppfun fn;
  fn.nFunction[4] = 3;
  for (CNC_Data* op : std::initializer_list<CNC_Data*>{&index, &remark, &fn}) {
    int more = 1;
    std::unique_ptr<CNC_Data> copy(op->CreateExecutable(&doc, more));
    ASSERT_NE(copy, nullptr) << op->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(more, 0);
    EXPECT_EQ(copy->GetRuntimeClass(), op->GetRuntimeClass());
    EXPECT_EQ(Store(*copy), Store(*op));
  }
}

TEST_F(NcProgramControlTest, Texts) {
  SetUnitSettings(1.0, false, kUnitsMillimetres, 3, "mm", 2, "deg", 3, "mm/rev", 1, "mm/min", 0, "rpm", 1, "m/min");
  CNC_Stop optional(0, 0);
  optional.nStopKind = 0;
  CNC_Ppfun fn;
  fn.nFunction[0] = 7;
  fn.dValue[0] = 2.5;
  CNC_Delay delay(2.345);
  CNC_Stop program(1, 0);
  CNC_Skip skip(0);
  CNC_Remark remark(CString("Uwaga"));
  CNC_Index index('A', 12.5, 0, 1);
  struct Case {
    CNC_Data* op;
    const char* parameters;
    const char* description;
  };
  const Case cases[] = {
      {&delay, "2.35 seconds", "Wstrzymaj maszynę 2.35 seconds"},
      {&program, " ", "Zatrzymaj maszynę  "},
      {&optional, "(Optional)", "Zatrzymaj maszynę (Optional)"},
      {&skip, "OFF", "Pomiń blok OFF"},
      {&remark, "Uwaga", "Comment \"Uwaga\""},
      {&fn, "Fn7 =     2.5000", "Funkcja PP No 7 =     2.5000"},
      {&index, "12.5 deg", "Indeks. stół obrotowy 12.5 deg"},
  };
  for (const Case& c : cases) {
    CString parameters, description;
    c.op->GetOpParameters(parameters);
    c.op->GetOpDescription(description);
    EXPECT_EQ(parameters, c.parameters);
    EXPECT_EQ(description, c.description);
  }
  ResetUnitSettings();
}

TEST_F(NcProgramControlTest, ListingLineIsIndentNameAndParameters) {
  CTempFile temp;
  {
    CStdioFile file(temp.GetPath().GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CNC_Skip skip(1);
    skip.WriteListing(file, 2, TRUE);
    file.Close();
  }
  CStdioFile file(temp.GetPath().GetString(), CFile::modeRead | CFile::typeBinary);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "  Pomiń blok - ON");
}

TEST_F(NcProgramControlTest, EditTakesFieldsOnlyOnOk) {
  ScriptedEditHost host;
  CScopedNcEditHost scoped(host);
  host.user = [](CNcDialogFields& f) { dynamic_cast<CStopFields&>(f).bCoolantOff = 1; };
  CNC_Stop stop(0, 0);
  int request = 9, option = 9;
  host.result = NC_DIALOG_PICK;  // anything but OK cancels
  EXPECT_EQ(stop.Edit(&doc, request, option, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(stop.bCoolantOff, 0);
  EXPECT_EQ(request, 9);
  host.result = NC_DIALOG_OK;
  EXPECT_EQ(stop.Edit(&doc, request, option, TRUE), NC_DIALOG_OK);
  EXPECT_EQ(stop.bCoolantOff, 1);
  EXPECT_EQ(request, 0);
  EXPECT_EQ(option, 9);

  // The dwell and the index leave the pick values alone.
  host.user = [](CNcDialogFields& f) { dynamic_cast<CIndexFields&>(f).dAngle = 180; };
  CNC_Index index;
  request = 9;
  EXPECT_EQ(index.Edit(&doc, request, option, TRUE), NC_DIALOG_OK);
  EXPECT_EQ(index.dAngle, 180.0);
  EXPECT_EQ(request, 9);
  EXPECT_EQ(host.dialogs, (std::vector<UINT>{323, 323, 246}));
}

TEST_F(NcProgramControlTest, IndexDialogChecks) {
  struct Case {
    int axis, coordinates, direction;
    UINT message;
  };
  const Case cases[] = {
      {'A', 0, 1, 0},     {'C', 1, 2, 0},     {'D', 0, 1, 33762}, {0, 0, 1, 33762},
      {'B', -1, 1, 33763}, {'B', 0, 0, 33764}, {'B', 0, 3, 33764},
  };
  for (const Case& c : cases) {
    CIndexFields fields;
    fields.nAxis = c.axis;
    fields.nCoordinates = c.coordinates;
    fields.nDirection = c.direction;
    EXPECT_EQ(fields.Check(), c.message) << c.axis << " " << c.coordinates << " " << c.direction;
  }
  EXPECT_EQ(LoadResString(33762), "Nie określono osi A, B lub C");
}

TEST_F(NcProgramControlTest, OlderFormatRecords) {
  // Float 4 = 12.6 and float 5 = 0.25 (milling), float 8 = 3 and float 9 =
  // -1 (lathe); word 0 and word 5 for the stop and the skip.
  float floats[10] = {};
  floats[4] = 12.6f;
  floats[5] = 0.25f;
  floats[8] = 3.0f;
  floats[9] = -1.0f;
  WORD words[20];
  std::memcpy(words, floats, sizeof words);
  words[0] = 1;
  words[5] = 0;
  CNcLegacyRecord record{0, words, 20, "Tekst"};

  const CNC_Ppfun milling(record, MACHINE_MILL);
  EXPECT_EQ(milling.nFunction[0], 13);
  EXPECT_EQ(milling.dValue[0], 0.25);
  EXPECT_EQ(milling.nFunction[1], 0);
  const CNC_Ppfun lathe(record, MACHINE_LATHE);
  EXPECT_EQ(lathe.nFunction[0], 3);
  EXPECT_EQ(lathe.dValue[0], -1.0);
  EXPECT_EQ(CNC_Stop(record).nStopKind, 1);
  EXPECT_EQ(CNC_Skip(record).bSkip, 1);
  EXPECT_EQ(CNC_Remark(record).strText, "Tekst");

  // A short record reads as zeros past its end.
  const CNcLegacyRecord shortRecord{0, words, 3, nullptr};
  EXPECT_EQ(CNC_Ppfun(shortRecord, MACHINE_MILL).nFunction[0], 0);
  EXPECT_EQ(CNC_Remark(shortRecord).strText, "");
}

}  // namespace
