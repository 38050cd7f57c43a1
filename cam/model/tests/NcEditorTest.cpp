// Checks the edit host with a document that is not the CAM document (as a
// wire-EDM program document is): the one host receives it unchanged, its
// pick source is found through the document seam, and without an installed
// host every dialog is cancelled.
#include <gtest/gtest.h>

#include "model/NcEditor.h"

namespace {

// Another program's document: the seam alone, or the seam with a pick.
class PlainDocument : public INcEditDocument {};

class PickingDocument : public INcEditDocument, public CNcPickSource {
 public:
  DWORD GetPickState() const override { return 0x10000; }
  C3dPoint GetPickPoint() const override { return C3dPoint(1, 2, 3); }
  CString GetPickText() const override { return CString("P1"); }
  void SetPickSnapMode(int mode) override { snapMode = mode; }
  int snapMode = -1;
};

class RecordingHost : public CNcEditHost {
 public:
  int RunDialog(INcEditDocument* pDoc, CNcDialogFields& fields) override {
    seenDoc = pDoc;
    seenDialog = fields.nDialogId;
    fields.nPickCode = 7;
    return NC_DIALOG_PICK;
  }
  INcEditDocument* seenDoc = nullptr;
  UINT seenDialog = 0;
};

TEST(NcEditorTest, HeadlessHostCancelsAndScopedHostIsRestored) {
  PlainDocument doc;
  CCharsetDlgFields fields;
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_CANCEL);
  EXPECT_EQ(fields.nPickCode, 0);

  RecordingHost host;
  {
    CScopedNcEditHost scoped(host);
    EXPECT_EQ(&GetNcEditHost(), &host);
    EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_PICK);
    EXPECT_EQ(host.seenDoc, &doc);
    EXPECT_EQ(host.seenDialog, CCharsetDlgFields::kDialogId);
    EXPECT_EQ(fields.nPickCode, 7);
  }
  EXPECT_NE(&GetNcEditHost(), &host);
  EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_CANCEL);
}

TEST(NcEditorTest, PickSourceIsFoundThroughTheDocumentSeam) {
  PickingDocument picking;
  INcEditDocument* pDoc = &picking;
  CNcPickSource* pick = GetNcPickSource(pDoc);
  ASSERT_EQ(pick, static_cast<CNcPickSource*>(&picking));
  EXPECT_EQ(pick->GetPickState() >> 16, 1u);
  EXPECT_EQ(pick->GetPickText(), CString("P1"));
  pick->SetPickSnapMode(2);
  EXPECT_EQ(picking.snapMode, 2);

  PlainDocument plain;
  EXPECT_EQ(GetNcPickSource(&plain), nullptr);
  EXPECT_EQ(GetNcPickSource(nullptr), nullptr);
}

}  // namespace
