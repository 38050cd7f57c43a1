// Profile turning: the lathe's finishing pass along a named profile, or a
// stretch of it, at the tool's tip radius plus the finish allowances, with
// optional lead moves. It writes a PROTURN record naming the profile and
// the moves of the pass (COffsetEngine::TurnFinishPasses).
//
// With part-surface output the pass is made twice: first the profile
// itself between PARTSURF records, for the controller's own nose
// compensation, with drawing off and the position put back afterwards;
// then the compensated pass with CL output off, which is the one drawn.
//
// CNC_ProturnExpr adds the optional From and Goto moves (CLatheMoves).
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "operations/LatheMoves.h"
#include "operations/TurnCycle.h"

class CGeometry;
class CPathEngine;
struct CNcLegacyRecord;

enum : UINT {
  IDS_PROTURN_NAME = 34262,  // "Proturn"
};

// The part-surface warning ("Programowanie powierzchni części").
struct CPSPWarningFields : CNcDialogFields {
  static constexpr UINT kDialogId = 290;
  CPSPWarningFields() : CNcDialogFields(kDialogId) {}
  int dontShowAgain = 0;  // "Nie pokazuj tego ostrzeżenia w przyszłości"
};

// The sheet "Proturn": "Profil", "Opcje" and, for the From/Goto form,
// "Więcej opcji".
struct CProturnSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = 287;
  static constexpr UINT kPages[] = {287, 288, 289};
  CProturnSheetFields() : CNcDialogFields(kDialogId) {}
  bool withMoves = false;
  // The first page is told when a face-grooving tool meets an empty name:
  // it then sets the side inside and disables the choice.
  bool faceGroovingTool = false;
  CString profile;
  double allowanceX = 0, allowanceZ = 0, leadInDist = 0, leadOutDist = 0;
  double startPos = 0, startDist = 0, endPos = 1, endDist = 0;
  int partSurface = 0, rollCorners = 1, rapidToStart = 1, side = 1, avoidUndercuts = 0, faceAndSide = 0;
  int startSpan = 1, endSpan = 999, backward = 0, leadInType = 0, leadOutType = 0;
  int profilePickRequest = 0;
  CLatheMoveFields moves;
};

class CNC_Proturn : public CNC_Data {
  DECLARE_SERIAL(CNC_Proturn)

 public:
  enum : uint32_t {
    kPartSurfaceBit = 0x1,
    kRollCornersBit = 0x2,
    kRapidToStartBit = 0x4,
    kSideBit = 0x10,
    kAvoidUndercutsBit = 0x20,
    kFaceAndSideBit = 0x40,
  };

  CString m_strProfile;
  double m_dAllowanceX = 0.0;
  double m_dAllowanceZ = 0.0;
  double m_dLeadInDist = 0.0;
  double m_dLeadOutDist = 0.0;
  double m_dStartPos = 0.0;
  double m_dStartDist = 0.0;
  double m_dEndPos = 0.0;
  double m_dEndDist = 0.0;
  int32_t m_bPartSurface = 0;
  int32_t m_bRollCorners = 1;
  int32_t m_bRapidToStart = 1;
  int32_t m_nSide = 1;
  int32_t m_bAvoidUndercuts = 0;
  int32_t m_nFaceAndSide = 0;
  int32_t m_nStartSpan = 1;
  int32_t m_nStartPercent = 0;
  int32_t m_nEndSpan = 999;
  int32_t m_nEndPercent = 100;
  int32_t m_nDirection = 1;
  int32_t m_bBackward = 0;
  int32_t m_nLeadInType = 0;
  int32_t m_nLeadOutType = 0;

  CNC_Proturn() = default;
  // Leads of the machine tool's CLDIST length and the program's approach.
  CNC_Proturn(int side, const CMachineTool* machine);
  CNC_Proturn(const CNC_Proturn&) = default;
  CNC_Proturn& operator=(const CNC_Proturn&) = default;
  CNC_Proturn(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_Proturn; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  // One pass along the profile; warn receives whether the profile had to be
  // changed for the tool to reach it.
  void ProfilePass(CNcDocument* pDoc, const CGeometry& profile, bool bPartSurface, int* warn);
  bool LoadSection(CPathEngine& engine, const CGeometry& profile, int reverse, int mirror);

 protected:
  void ToFields(CProturnSheetFields& f) const;
  void FromFields(const CProturnSheetFields& f);
  // A new operation's profile (the document's first) and whole range.
  void StartNew(CNcDocument* pDoc);
  // A picked profile with its range reset.
  void TakeProfile(CNcDocument* pDoc, const CString& name);
};

class CNC_ProturnExpr : public CNC_Proturn, public CLatheMoves {
  DECLARE_SERIAL(CNC_ProturnExpr)

 public:
  CNC_ProturnExpr() = default;
  CNC_ProturnExpr(int side, const CMachineTool* machine) : CNC_Proturn(side, machine) {}
  CNC_ProturnExpr(const CNC_ProturnExpr&) = default;
  CNC_ProturnExpr& operator=(const CNC_ProturnExpr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override { EvaluateMoves(pDoc); }
};
