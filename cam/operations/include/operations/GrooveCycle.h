// The lathe's groove cycle: a radial groove cut into a diameter (the tool
// plunges in X) or an axial trepan cut into a face (it plunges in Z),
// between two corner points of the lathe plane (x the Z, y the X). The
// corners of the mouth (lips) and floor (roots) are rounded (> 0),
// chamfered (< 0) or sharp (0). With a check profile named, the groove is
// roughed clear of the profile plus the finish allowances, and the part of
// the profile inside the groove is then finished by a profile turning pass,
// once with the allowances and, unless left for a second operation, once
// without.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/ExprString.h"
#include "model/NcData.h"
#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class CGeometry;
class CPathEngine;

enum : UINT {
  IDS_GROOVE_NAME = 34195,           // "Cykl Toczenia Rowków"
  IDS_GROOVE_RADIAL = 33415,         // "Toczenie rowków"
  IDS_GROOVE_TREPAN = 33426,         // "Czołowe"
  IDS_GROOVE_TOOLS = 33371,          // "Grooving tool, Partoff blade, Button node Turn tool."
  IDS_TREPAN_TOOLS = 33385,          // "Axial grooving tool or button nose boring tool."
  IDS_GROOVE_TOOL_WIDTH = 33686,     // "Szerokość bieżącego narzędzia wynosi zero"
  IDS_GROOVE_TOOL_WIDER = 33687,     // "Bieżąca szerokość narzędzia jest większa niż szerokość rowka."
  IDS_GROOVE_ROOT_ROOM = 33688,      // "There is not enough room in the groove to machine the root fillets. ..."
  IDS_GROOVE_DETAIL_SIZE = 33689,    // "The Lip / Root radii must be less than the width of the tool"
  IDS_GROOVE_ROOT_TIP = 33690,       // "Root fillets should be greater than the tool tip radius ..."
  IDS_GROOVE_PROFILE_LOAD = 33694,   // "Error 206 : An unspecified error occured in function BuildGeom() ..."
};

// The pick requests of the groove dialog: the kind in the high word.
enum : int {
  GROOVE_PICK_START = 0x10010,
  GROOVE_PICK_END = 0x20010,
  GROOVE_PICK_PROFILE = 0x30080,
};

// "Cykl Toczenia Rowków": the corners (or their four expressions), the
// details, allowances and options, and the check profile.
struct CGrooveFields : CNcDialogFields {
  static constexpr UINT kDialogId = 245;
  CGrooveFields() : CNcDialogFields(kDialogId) {}
  bool bExpression = false;
  C3dPoint start, end;
  CExprString exStartZ{0}, exStartX{1}, exEndZ{0}, exEndX{1};
  double lip1 = 0, lip2 = 0, root1 = 0, root2 = 0;
  double allowanceX = 0, allowanceZ = 0;
  int retractAtFeed = 0, plunge = 1, side = 1, radial = 1, leaveFinish = 0, faceAndSide = 0;
  CString profile;
};

class CNC_GrooveCycle : public CNC_Data {
  DECLARE_SERIAL(CNC_GrooveCycle)

 public:
  C3dPoint m_ptCycleStart{0, 0, 0};
  C3dPoint m_ptCycleEnd{0, 0, 0};
  double m_dLip1 = 0.0;
  double m_dLip2 = 0.0;
  double m_dRoot1 = 0.0;
  double m_dRoot2 = 0.0;
  double m_dAllowanceX = 0.0;
  double m_dAllowanceZ = 0.0;
  int32_t m_bRetractAtFeed = 0;
  int32_t m_bPlunge = 1;
  int32_t m_nSide = 1;    // 1 outside, 0 inside
  int32_t m_bRadial = 1;  // 1 radial groove, 0 axial trepan
  int32_t m_bLeaveFinish = 0;
  int32_t m_bFaceAndSide = 0;
  CString m_strProfile;  // the check profile; empty: none

  // Shown when a stored trepan asks for the inside, which trepans no longer
  // offer.
  static const char* const kTrepanSideChanged;

  CNC_GrooveCycle() = default;
  CNC_GrooveCycle(int radial, int side) : m_nSide(side), m_bRadial(radial) {}
  CNC_GrooveCycle(const CNC_GrooveCycle&) = default;
  CNC_GrooveCycle& operator=(const CNC_GrooveCycle&) = default;

  int GetType() const override { return NCT_GrooveCycle; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override { GetOpParameters(text); }
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;
  virtual int IsRadialGroove() { return m_bRadial; }

  // The groove's rectangle, smaller corner first.
  C3dRect GetGrooveRect() const;
  // The groove's width across the tool: Z for a radial groove, X for a
  // trepan.
  double GetGrooveWidth() const;

 protected:
  void MachineGroove(CNcDocument* pDoc);
  void PlainGroove(CNcDocument* pDoc);
  // The engine's groove or trepan between the corners, its refusal
  // reported.
  void CutGroove(CPathEngine& engine, C3dPoint start, C3dPoint end);
  void RoughToProfile(CNcDocument* pDoc);
  bool LoadProfile(CPathEngine& engine, const CGeometry& profile, int reverse, int mirror);
  void FinishProfile(CNcDocument* pDoc, bool withAllowances);

  // The document's first profile, for a new cycle.
  void TakeDefaultProfile(CNcDocument* pDoc);
  void ToFields(CGrooveFields& f) const;
  void FromFields(const CGrooveFields& f);
  // The picked point or profile of a finished pick: 1 start, 2 end, 3
  // profile; 0 when none was applied.
  int ApplyPick(CNcDocument* pDoc);
  // The dialog's pick request with its filter and prompt.
  static void RequestPick(CNcDocument* pDoc, const CGrooveFields& f, int& pickRequest, int& promptId);
};

class CNC_GrooveCycleExpr : public CNC_GrooveCycle {
  DECLARE_SERIAL(CNC_GrooveCycleExpr)

 public:
  CExprString m_exStartZ{0};
  CExprString m_exStartX{1};
  CExprString m_exEndZ{0};
  CExprString m_exEndX{1};

  CNC_GrooveCycleExpr() = default;
  CNC_GrooveCycleExpr(int radial, int side)
      : CNC_GrooveCycle(radial, side), m_exStartZ(0.0, 0), m_exStartX(0.0, 1), m_exEndZ(0.0, 0), m_exEndX(0.0, 1) {}
  CNC_GrooveCycleExpr(const CNC_GrooveCycleExpr&) = default;
  CNC_GrooveCycleExpr& operator=(const CNC_GrooveCycleExpr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override;

  // True when the four corner expressions hold values (evaluated first
  // when they never were).
  bool EvaluateLimits(CNcDocument* pDoc);
  void ApplyLimitValues();
};

// Adds the texts of the groove cycle to the string table (once).
void RegisterGrooveMessages();
