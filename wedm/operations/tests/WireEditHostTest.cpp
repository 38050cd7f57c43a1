// The wire operations' Edit goes through the one edit host: the program
// document reaches an installed host as itself and its pick is found
// through the document seam.
#include <gtest/gtest.h>

#include "model/NcEditor.h"
#include "wedm/engine/WireProgramDocument.h"

namespace wedm {

namespace {

class CPickingProgramDocument : public IWireProgramDocument, public CNcPickSource {
 public:
  int GetContourPlane(CGeometry&, double*, double*) override { return kUnused; }
  CGeometry* FindGeometry(const CString&) override { return nullptr; }
  bool AddGeometry(CGeometry*) override { return false; }
  void SetModifiedFlag(bool) override {}
  void FindStartPoint() override {}
  int GetUnits() const override { return 0; }
  C3dPoint GetStartPoint() const override { return C3dPoint(0, 0, 0); }

  DWORD GetPickState() const override { return 0x10000; }
  C3dPoint GetPickPoint() const override { return C3dPoint(4, 5, 0); }
  CString GetPickText() const override { return CString("S1"); }
  void SetPickSnapMode(int) override {}
};

class CProgramHost : public CNcEditHost {
 public:
  int RunDialog(INcEditDocument* pDoc, CNcDialogFields&) override {
    program = dynamic_cast<IWireProgramDocument*>(pDoc);
    return NC_DIALOG_OK;
  }
  IWireProgramDocument* program = nullptr;
};

TEST(WireEditHostTest, ProgramDocumentReachesTheHostAndItsPick) {
  CPickingProgramDocument doc;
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
