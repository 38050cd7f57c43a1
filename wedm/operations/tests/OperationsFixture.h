// A machine with CL output on, a recording view over a program document
// and the records made so far as short lines of text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/UiSeams.h"
#include "model/NcEditor.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/model/ClRecords.h"
#include "wedm/testing/RecordingWireDisplay.h"
#include "wedm/testing/WireProgramRun.h"

namespace wedm {

// Gives each test a machine at the origin, a display and a document wired together, and puts the
// global run state into a known condition. The constructor sets the run flags, the record globals
// and the repeat transforms, and the destructor takes them back, so no test sees what an earlier
// one left. Records() turns the CL list into short lines that can be compared as a whole.
// CUserHost, below, replaces the dialogs by a function of the test.
class OperationsTest : public ::testing::Test {
 protected:
  OperationsTest() {
    // Back to the defaults first, so that just the two flags set below differ from them.
    GetWireRunFlags() = WireRunFlags{};
    GetWireRunFlags().clOutput = true;
    GetWireRunFlags().running = true;
    GetWireRecordGlobals().operationNumbering = true;
    RegisterWireOperationClasses();
    m.SetSettings(&settings);
    m.SetDisplay(&view);
    m.Reset(C3dPoint(0.0, 0.0, 0.0));
    // A test that runs its own document must point the view at it, and back at doc before that
    // document goes away.
    view.document = &doc;
    RepeatShapeTransform().SetIdentity();
    RepeatCopyTransform().SetIdentity();
  }
  ~OperationsTest() override {
    GetWireRunFlags() = WireRunFlags{};
    GetWireRecordGlobals().operationNumbering = false;
    RepeatShapeTransform().SetIdentity();
    RepeatCopyTransform().SetIdentity();
    // A run that failed leaves this global set, and it would reach the next test.
    g_AbortFlag = false;
    // This body runs before the members are destroyed, so the global pointer is cleared while m
    // still exists.
    SetCurrentMachine(nullptr);
  }

  // One line per record of the list, moves and operation numbers left out
  // unless asked for.
  static std::vector<std::string> Records(const CCLdataList& list, bool moves = true, bool numbers = false) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      // GetNext moves pos on, so the continue statements below cannot stall the loop.
      const CCLdata* r = list.GetNext(pos);
      std::string line;
      // The first cast that fits decides the line. A record class derived from another one here
      // would have to be tested before its base.
      if (auto* p = dynamic_cast<const CCL_Linlin*>(r)) {
        if (!moves) continue;
        // Three decimals hide the rounding noise of rotated points: 108.66025 compares as 108.660.
        line = CString::Formatted("%s %.3f,%.3f %.3f,%.3f", p->m_bRapid ? "RAPID" : "MOVE", p->m_xyEnd.x,
                                  p->m_xyEnd.y, p->m_uvEnd.x, p->m_uvEnd.y)
                   .str();
      } else if (auto* p = dynamic_cast<const CCL_OperationNumber*>(r)) {
        if (!numbers) continue;
        line = CString::Formatted("OPNUM %d", p->m_nNumber).str();
      } else if (auto* p = dynamic_cast<const CCL_PPFun*>(r)) {
        line = CString::Formatted("PPFUN %d %g", p->m_nFunction, p->m_dValue).str();
      } else if (auto* p = dynamic_cast<const CCL_Insert*>(r)) {
        line = "PPRINT " + p->m_strText.str();
      } else if (auto* p = dynamic_cast<const CCL_Origin*>(r)) {
        line = CString::Formatted("ORIGIN %g,%g %d", p->m_point.x, p->m_point.y, p->m_nRegister).str();
      } else if (auto* p = dynamic_cast<const CCL_WireGuides*>(r)) {
        line = CString::Formatted("GUIDES %g %g %g", p->m_dThickness, p->m_dXYGuide, p->m_dUVGuide).str();
      } else if (auto* p = dynamic_cast<const CCL_RepeatOp*>(r)) {
        if (p->m_nKind == CCL_RepeatOp::kTransform)
          line = CString::Formatted("XFORM %.3f,%.3f %.3f,%.3f %.3f,%.3f %.4f", p->m_dXDX, p->m_dYDX, p->m_dXDY,
                                    p->m_dYDY, p->m_dXC, p->m_dYC, p->m_dAngle)
                     .str();
        else
          line = CString::Formatted("REPEAT %d %d %d %d %d", p->m_nKind, p->m_nXIndex, p->m_nYIndex, p->m_nCIndex,
                                    p->m_nDirection)
                     .str();
      } else if (auto* p = dynamic_cast<const CCL_Subroutine*>(r)) {
        line = CString::Formatted("SUB %s %d {", p->m_strName.GetString(), p->m_nNumber).str();
        // The body's lines go inside the braces, each closed by a semicolon, as in "SUB S1 7 {
        // PPRINT body; SUBEND S1; }". The same filters apply inside.
        for (const std::string& inner : Records(p->m_body, moves, numbers)) line += " " + inner + ";";
        line += " }";
      } else if (auto* p = dynamic_cast<const CCL_Subend*>(r)) {
        line = CString::Formatted("SUBEND %s", p->m_strName.GetString()).str();
      } else if (auto* p = dynamic_cast<const CCL_Subcall*>(r)) {
        line = CString::Formatted("CALL %s %d x%d", p->m_strName.GetString(), p->m_nNumber, p->m_nRepeats).str();
      } else if (dynamic_cast<const CCL_Gohome*>(r)) {
        line = "GOHOME";
      } else {
        // Nothing is added for a record without a branch above, so a new record class stays
        // invisible to the tests until it gets one.
        continue;  // wire actions
      }
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> Records(bool moves = true, bool numbers = false) const {
    return Records(m.m_clList, moves, numbers);
  }

  // Each service is declared before the scope that installs it. Members are destroyed in reverse
  // order, so the scope ends while its service is still alive.
  CHeadlessMessageService ui;
  CScopedMessageService scope{ui};
  CHeadlessStatusSink status;
  CScopedStatusSink statusScope{status};
  testing::CWireSettingsStandIn settings;
  testing::CProgramRunDocument doc;
  testing::CRecordingWireDisplay view;
  // Declared after settings and view, to which it was given pointers, so it is destroyed before
  // them.
  CMachineTool m;
};

using Lines = std::vector<std::string>;

// A host that lets the test play the user.
class CUserHost : public CNcEditHost {
 public:
  // Must be set before a dialog runs, as calling an empty std::function throws. It changes the
  // fields in place, and its return value becomes the dialog's result.
  std::function<int(CNcDialogFields&)> user;
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override { return user(fields); }
};

}  // namespace wedm
