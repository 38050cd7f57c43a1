// Shared fixture of the operation tests: the model tests' document (fixture
// offsets, variables, cycle-time records, its machine tool) with a pick
// result; the machine tool of a chosen kind
// with a feed set and CL output on; a recording message service; an edit
// host that answers with a scripted result and lets the test play the
// user; and helpers that describe the CL records and archive bytes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MessageService.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/ClTool.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dArc.h"
#include "testing/NcTestDocument.h"
#include "toolpath/Affine.h"

// The operation tests' document: the model tests' document with a pick
// result.
class NcOpsTestDocument : public NcTestDocument, public CNcPickSource {
 public:
  DWORD pickState = 0;
  C3dPoint pickPoint;
  CString pickText;
  int snapMode = -1;

  DWORD GetPickState() const override { return pickState; }
  C3dPoint GetPickPoint() const override { return pickPoint; }
  CString GetPickText() const override { return pickText; }
  void SetPickSnapMode(int mode) override { snapMode = mode; }
};

// Answers every dialog with a fixed result after letting the test change
// the fields as the user would.
class ScriptedEditHost : public CNcEditHost {
 public:
  int result = NC_DIALOG_OK;
  std::function<void(CNcDialogFields&)> user;
  std::vector<UINT> dialogs;

  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    dialogs.push_back(fields.nDialogId);
    if (user) user(fields);
    return result;
  }
};

class NcOpsTest : public ::testing::Test {
 protected:
  NcOpsTest() : m_messages(messages) {
    RegisterClRecordClasses();
    RegisterNcOpsClasses();
    messages.SetRecording(true);
    ResetAffineTransforms();
    g_AbortFlag = false;
  }
  ~NcOpsTest() override {
    g_ClOutputOn = 0;
    g_AbortFlag = false;
    ResetAffineTransforms();
    SetExpressionDocument(nullptr);  // Edit made the document the current one
  }

  // A machine of that kind at start, with a feed of feedPerMin (0: none)
  // and CL output on; the records of the set-up are not kept.
  void StartMachine(int kind, const C3dPoint& start = C3dPoint(0, 0, 50), double feedPerMin = 200.0) {
    mt.Reset(FALSE, TRUE);
    mt.SetMachineType(kind);
    if (feedPerMin > 0.0) mt.SetSpindleAndFeed(1000.0, 0, 1000.0, 0, feedPerMin, feedPerMin / 2, 1, 0.0);
    mt.ptCurrent = mt.ptTurret[0] = start;
    mt.dblCldist = 5.0;
    mt.dblClearPlane = 100.0;
    DeleteClList(mt.clList);
    g_ClOutputOn = 1;
  }

  void Run(CNC_Data& op) {
    op.SetMachineTool(&mt);
    op.Execute(&doc);
  }

  // Each record by its keyword; moves add their end point, arcs their
  // direction and centre, an index its axis and mode, texts their text.
  std::vector<std::string> Records() const {
    std::vector<std::string> out;
    for (CCLdata* record : mt.clList) {
      std::string text = record->GetKeyword();
      if (const auto* go = dynamic_cast<const CCL_Goto*>(record))
        text += CString::Formatted(" %s %g %g %g", go->m_bRapid ? "rapid" : "feed", go->m_ptEnd.x, go->m_ptEnd.y,
                                   go->m_ptEnd.z)
                    .str();
      else if (const auto* arc = dynamic_cast<const CCL_Gocirc*>(record))
        text += CString::Formatted(" dir %d centre %g %g end %g %g", arc->m_Arc.dir, arc->m_Arc.centre.x,
                                   arc->m_Arc.centre.y, arc->m_Arc.end.x, arc->m_Arc.end.y)
                    .str();
      else if (const auto* index = dynamic_cast<const CCL_Index*>(record))
        text += CString::Formatted(" %c %g mode %d dir %d", index->m_nAxis, index->m_dAngle, index->m_nAbsMode,
                                   index->m_nDirection)
                    .str();
      else if (const auto* insert = dynamic_cast<const CCL_Insert*>(record))
        text += " '" + insert->m_strText.str() + "'";
      else if (const auto* fn = dynamic_cast<const CCL_PPFun*>(record))
        text += CString::Formatted(" %d %g", fn->m_nFunction, fn->m_dValue).str();
      else if (const auto* stop = dynamic_cast<const CCL_Stop*>(record))
        text += CString::Formatted(" %d", stop->m_bStop).str();
      out.push_back(text);
    }
    return out;
  }

  std::vector<UINT> MessageIds() const { return messages.Ids(); }

  CHeadlessMessageService messages;
  NcOpsTestDocument doc;
  CMachineTool& mt = doc.machine;

 private:
  CScopedMessageService m_messages;
};

using Strings = std::vector<std::string>;
using Bytes = std::vector<BYTE>;

// The archive bytes of an operation's fields.
inline Bytes Store(CNC_Data& op) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    op.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

// Reads the bytes into the operation; true when all were read and no more.
inline bool Load(CNC_Data& op, Bytes bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  try {
    op.Serialize(ar);
  } catch (...) {
    ar.Abort();
    return false;
  }
  ar.Close();
  return file.GetPosition() == file.GetLength();
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
