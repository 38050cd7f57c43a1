// The wire operations' Edit goes through the one edit host: the program
// document reaches an installed host as itself and its pick is found
// through the document seam.
#include <gtest/gtest.h>

#include "model/NcEditor.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/testing/RecordingProgramDocument.h"

namespace wedm {

namespace {

class CProgramHost : public CNcEditHost {
 public:
  int RunDialog(INcEditDocument* pDoc, CNcDialogFields&) override {
    program = dynamic_cast<IWireProgramDocument*>(pDoc);
    return NC_DIALOG_OK;
  }
  IWireProgramDocument* program = nullptr;
};

TEST(WireEditHostTest, ProgramDocumentReachesTheHostAndItsPick) {
  testing::CRecordingProgramDocument doc;
  doc.pickState = 0x10000;
  doc.pickPoint = C3dPoint(4, 5, 0);
  doc.pickText = "S1";
  IWireProgramDocument* pProgram = &doc;
  CNcDialogFields fields(501);

  EXPECT_EQ(RunNcDialog(pProgram, fields), NC_DIALOG_CANCEL);  // no window: cancelled
  CProgramHost host;
  {
    CScopedNcEditHost scoped(host);
    EXPECT_EQ(RunNcDialog(pProgram, fields), NC_DIALOG_OK);
  }
  EXPECT_EQ(host.program, pProgram);

  CNcPickSource* pick = GetNcPickSource(pProgram);
  ASSERT_EQ(pick, static_cast<CNcPickSource*>(&doc));
  EXPECT_EQ(pick->GetPickPoint().x, 4.0);
  EXPECT_EQ(pick->GetPickText(), CString("S1"));
}

}  // namespace

}  // namespace wedm
