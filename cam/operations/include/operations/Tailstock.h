// The tailstock operation: moves the lathe's tailstock forward to a nominal
// Z position or retracts it. The document owns the tailstock itself (its
// state, position and the outline loaded from a tailstock drawing); the
// operation drives it through the machine tool, which writes the record and
// redraws it, and its dialog chooses which drawing gives the outline.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/ExprString.h"
#include "model/NcData.h"
#include "model/NcEditor.h"

enum : UINT {
  IDS_TAILSTOCK_NAME = 34304,     // "Konik"
  IDS_TAILSTOCK_FORWARD = 33414,  // "Do przodu"
  IDS_TAILSTOCK_RETRACT = 33423,  // "Wycofaj"
  IDS_TAILSTOCK_MISSING = 33766,  // "Konik nie istnieje lub nie jest zdefiniowany"
};

// "Konik": advance or retract, the nominal Z (or its expression) and the
// tailstock drawing, used when bUseDrawing is ticked.
struct CTailstockFields : CNcDialogFields {
  static constexpr UINT kDialogId = 326;
  CTailstockFields() : CNcDialogFields(kDialogId) {}
  bool bExpression = false;
  int advance = 1;
  double position = 0.0;
  CExprString exPosition{0};
  CString drawingName;
  bool bUseDrawing = false;
};

class CNC_Tailstock : public CNC_Data {
  DECLARE_SERIAL(CNC_Tailstock)

 public:
  int32_t m_bAdvance = 0;  // 1 forward, 0 retract
  double m_dPosition = 0.0;

  CNC_Tailstock() = default;
  explicit CNC_Tailstock(int advance) : m_bAdvance(advance) {}
  CNC_Tailstock(const CNC_Tailstock&) = default;
  CNC_Tailstock& operator=(const CNC_Tailstock&) = default;

  int GetType() const override { return NCT_Tailstock; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;

 protected:
  // Runs the dialog with the document's drawing choice; on OK resets the
  // document's tailstock drawing and loads the chosen one. False on any
  // other answer, nothing changed.
  bool RunDialog(CNcDocument* pDoc, CTailstockFields& f);
};

class CNC_TailstockExpr : public CNC_Tailstock {
  DECLARE_SERIAL(CNC_TailstockExpr)

 public:
  CExprString m_exPosition{"0.0", 0};

  CNC_TailstockExpr() = default;
  explicit CNC_TailstockExpr(int advance) : CNC_Tailstock(advance) {}
  CNC_TailstockExpr(const CNC_TailstockExpr&) = default;
  CNC_TailstockExpr& operator=(const CNC_TailstockExpr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override { m_exPosition.Evaluate(pDoc); }

  // True when the position expression holds a value (evaluated first when
  // it never was).
  virtual bool EvaluatePosition(CNcDocument* pDoc);
};

// Adds the texts of the tailstock operation to the string table (once).
void RegisterTailstockMessages();
