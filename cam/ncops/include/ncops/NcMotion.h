// The motion operations: a linear or rapid move to a point, a Z retract or
// a return home (CNC_Goto, and CNC_GotoExpr whose lathe coordinates are
// expressions), an arc of a given radius to a point (CNC_GoCirc), the
// retract of older documents that emits nothing (CNC_Retract) and the
// switching of a rotary axis (CNC_RotaryAxis); with the fields of their
// dialogs.
//
// Lathe points: x holds the Z coordinate, y the X coordinate (a radius).
#pragma once

#include <cstdint>
#include <span>

#include "model/ExprString.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dPoint.h"

// Set from the application's settings: a rotary-axis alignment move rises
// to the clear plane (1) rather than to the CLDIST plane (0) first.
extern int g_RetractToClearPlane;

// Move modes and axis orders of CNC_Goto.
enum : int {
  GOTO_POINT = 1,
  GOTO_RETRACT = 2,
  GOTO_HOME = 3,
  GOTO_ALL_AXES = 0,
  GOTO_Y_FIRST = 4,  // lathe: X first
  GOTO_X_FIRST = 6,  // lathe: Z first
};

class CNC_Goto : public CNcOperation<CNC_Goto> {
  DECLARE_SERIAL(CNC_Goto)

 public:
  C3dPoint ptTarget;
  int32_t bRapid = 0;
  int32_t bIncremental = 0;
  int32_t nMoveMode = GOTO_POINT;
  int32_t nAxisOrder = GOTO_ALL_AXES;

  CNC_Goto() = default;
  CNC_Goto(const C3dPoint& point, int rapid);
  CNC_Goto(const CNcLegacyRecord& record, double scale);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  // Stores both, resets the axis order to 0 and returns the incremental
  // flag.
  virtual int SetMoveMode(int incremental, int moveMode);

  C3dPoint GetPoint() const { return ptTarget; }

 protected:
  // The milling and lathe dialogs; the result of the dialog. With both
  // expressions the lathe dialog edits them in place of the point.
  int EditMill(CNcDocument* pDoc, int& pickRequest);
  int EditTurn(CNcDocument* pDoc, int& pickRequest, CExprString* exprZ = nullptr, CExprString* exprX = nullptr);
  // The lathe coordinates in the texts: the Z of a move to a point, its X
  // and the Z of a retract, as a parameter or for the description. The
  // expression form shows its expressions instead.
  enum LatheText { kLatheZ, kLatheX, kLatheRetractZ };
  virtual CString LatheCoordinateText(LatheText which, BOOL description);
  // The shared end of a dialog with result 4.
  static void StartPick(CNcDocument* pDoc, int result, int pickCode, int& pickRequest);
};

class CNC_GotoExpr : public CNcOperation<CNC_GotoExpr, CNC_Goto> {
  DECLARE_SERIAL(CNC_GotoExpr)

 public:
  CExprString exprZ{0};  // lathe Z, a length
  CExprString exprX{1};  // lathe X, a diameter

  CNC_GotoExpr() = default;
  // The expressions made from the point's x (Z) and y (X), both plain
  // lengths.
  CNC_GotoExpr(const C3dPoint& point, int rapid);

  static std::span<const NcField> Fields();

  // The target point stored with the expressions' values.
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // An evaluated plain CNC_Goto; the document's expression-error flag is set
  // when an expression does not evaluate.
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  // The move's own description, not the common one of CNcOperation.
  void GetOpDescription(CString& text) override { CNC_Goto::GetOpDescription(text); }
  // The X, then the Z expression, always.
  void Evaluate(CNcDocument* pDoc) override;

  // The target point becomes (Z value, X value, 0), without evaluating.
  void UpdatePoint();
  // Evaluates each expression not yet evaluated; FALSE when one failed.
  BOOL EvaluateAll(CNcDocument* pDoc);

 protected:
  CString LatheCoordinateText(LatheText which, BOOL description) override;
};

class CNC_GoCirc : public CNcOperation<CNC_GoCirc> {
  DECLARE_SERIAL(CNC_GoCirc)

 public:
  C3dPoint ptEnd;
  double dRadius = 0.0;   // negative: the arc longer than a half circle
  int32_t nDirection = 1;  // 1 clockwise, 2 anticlockwise

  CNC_GoCirc() = default;
  CNC_GoCirc(int direction, double radius, const C3dPoint& end);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

// Kept for reading older documents: emits nothing and cannot be edited.
class CNC_Retract : public CNcOperation<CNC_Retract> {
  DECLARE_SERIAL(CNC_Retract)

 public:
  CNC_Retract() = default;

  static std::span<const NcField> Fields() { return {}; }

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override {}
  void GetOpDescription(CString& text) override { GetOpName(text); }
};

class CNC_RotaryAxis : public CNcOperation<CNC_RotaryAxis> {
  DECLARE_SERIAL(CNC_RotaryAxis)

 public:
  int32_t nAxis = 0;          // 0 off, 'A', 'B' or 'C'
  double dPosition = 0.0;     // A: the Y, B: the X of the axis centre line
  double dRadiusValue = 0.0;  // handed to the machine tool with the axis
  int32_t bSuppress = -1;     // non-zero: no alignment move

  CNC_RotaryAxis() = default;
  // Proposes the opposite of the machine's current axis: off when it is
  // 'A'..'C', else 'A'.
  CNC_RotaryAxis(int currentAxis, double position, double radiusValue);
  CNC_RotaryAxis(const CNcLegacyRecord& record, double scale);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
};

// ---------------------------------------------------------------------------
// Dialog fields

struct CGotoMillFields : CNcDialogFields {
  static constexpr UINT kDialogId = 243;
  CGotoMillFields() : CNcDialogFields(kDialogId) {}
  int bRapid = 0;
  double dRetractZ = 0.0;  // kept equal to z while typing
  double x = 0.0, y = 0.0, z = 0.0;
  int bIncremental = 0;
  int nMoveMode = GOTO_POINT;
  CMachineTool* pMcn = nullptr;  // its position fills the fields when the mode changes
};

struct CGotoTurnFields : CNcDialogFields {
  static constexpr UINT kDialogId = 244;
  CGotoTurnFields() : CNcDialogFields(kDialogId) {}
  int bRapid = 0;
  int bIncremental = 0;
  double z = 0.0, x = 0.0;
  BOOL bExpressionMode = FALSE;  // the fields are exprZ and exprX
  CExprString exprZ{0};
  CExprString exprX{1};
  int nMoveMode = GOTO_POINT;
  int nAxisOrder = GOTO_ALL_AXES;
  CMachineTool* pMcn = nullptr;
};

struct CGoCircFields : CNcDialogFields {
  static constexpr UINT kDialogId = 234;
  CGoCircFields() : CNcDialogFields(kDialogId) {}
  double dRadius = 0.0;
  double x = 0.0, y = 0.0, z = 0.0;
  int nDirection = 1;
  BOOL bPickPresent = FALSE;
};

struct CRotaxisFields : CNcDialogFields {
  static constexpr UINT kDialogId = 299;
  CRotaxisFields() : CNcDialogFields(kDialogId) {}
  double dPosition = 0.0;
  double dRadiusValue = 0.0;
  int bSuppress = 0;
  int nAxis = 0;
};
