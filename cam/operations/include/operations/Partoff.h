// The part-off, which cuts the finished part off the bar with a part-off
// blade (an X plunge at the start Z, optionally with the part catcher,
// chip-breaking pauses, a stepped-down spindle speed and a dwell at the
// end), and the part catcher on its own.
//
// Lathe points: x holds the Z coordinate, y the X coordinate (a radius).
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/ExprString.h"
#include "model/NcData.h"
#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"

class CMachineTool;
struct CNcLegacyRecord;

enum : UINT {
  IDS_PARTOFF_NAME = 34257,           // "Przecinanie"
  IDS_CATCHER_NAME = 34256,           // "Chwytak części"
  IDS_PARTOFF_TOOLS = 33374,          // "Partoff Blade (Groove Tool)"
  IDS_PARTOFF_SAME_X = 33693,         // "%1 : The start and end Radius / Diameter are the same"
  IDS_PARTOFF_END_OUTSIDE = 33692,    // "Partoff : The end position must have a smaller ..."
  IDS_PARTOFF_REDUCE_OUTSIDE = 33739, // "Partoff : The point at which spindle speed reduction ..."
  IDS_PARTOFF_TOOL_WIDTH = 33686,     // "Szerokość bieżącego narzędzia wynosi zero"
};

// "Przecinanie": the points, the four options and their numbers.
struct CPartoffFields : CNcDialogFields {
  static constexpr UINT kDialogId = 261;
  CPartoffFields() : CNcDialogFields(kDialogId) {}
  bool bExpression = false;
  double startZ = 0, startX = 0, endX = 0;
  CExprString exStartZ{0}, exStartX{1}, exEndX{1}, exReduceFromX{1};
  bool bUseCatcher = false, bDwellAtEnd = false, bChipBreak = false, bReduceSpeed = false;
  double dwell = 0, reducedSpeed = 0, reduceFromX = 0, peckDepth = 0;

  // The check of the dialog's OK: 0 when the fields may be taken, else the
  // message to show (33692 an end X farther out than the start X, 33739 a
  // reduce-from X outside them with the speed reduction on).
  UINT Check() const;
};

// "Chwytak części": 1 open, 0 close.
struct CPartCatcherFields : CNcDialogFields {
  static constexpr UINT kDialogId = 260;
  CPartCatcherFields() : CNcDialogFields(kDialogId) {}
  int open = 1;
};

class CNC_Partoff : public CNC_Data {
  DECLARE_SERIAL(CNC_Partoff)

 public:
  C3dPoint m_ptCycleStart;
  C3dPoint m_ptCycleEnd;
  int32_t m_bUseCatcher = 0;
  int32_t m_bDwellAtEnd = 0;
  int32_t m_bChipBreak = 0;
  int32_t m_bReduceSpeed = 0;
  double m_dDwell = 0.0;         // seconds
  double m_dReducedSpeed = 0.0;  // the speed reached at the end X
  double m_dReduceFromX = 0.0;
  double m_dPeckDepth = 0.0;  // X step between pauses and speed steps; 0 or less the tool width

  CNC_Partoff() = default;
  explicit CNC_Partoff(const C3dPoint& start);
  CNC_Partoff(const CNC_Partoff&) = default;
  CNC_Partoff& operator=(const CNC_Partoff&) = default;

  int GetType() const override { return NCT_Partoff; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;

 protected:
  void ToFields(CPartoffFields& f) const;
  void FromFields(const CPartoffFields& f);
  // The speed step of a reduction: a spindle operation run on the machine.
  void StepSpeed(CNcDocument* pDoc, double speed, int direction);
};

class CNC_PartoffExpr : public CNC_Partoff {
  DECLARE_SERIAL(CNC_PartoffExpr)

 public:
  CExprString m_exStartZ{0};
  CExprString m_exStartX{1};
  CExprString m_exEndX{1};
  CExprString m_exReduceFromX{1};

  CNC_PartoffExpr() = default;
  explicit CNC_PartoffExpr(const C3dPoint& start);
  CNC_PartoffExpr(const CNC_PartoffExpr&) = default;
  CNC_PartoffExpr& operator=(const CNC_PartoffExpr&) = default;

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  CNC_Data* Clone() override;
  void Evaluate(CNcDocument* pDoc) override;

  bool EvaluateLimits(CNcDocument* pDoc);
  void ApplyLimitValues();
};

class CNC_PartCatcher : public CNC_Data {
  DECLARE_SERIAL(CNC_PartCatcher)

 public:
  int32_t m_bOpen = 0;

  CNC_PartCatcher() = default;
  explicit CNC_PartCatcher(int open) : m_bOpen(open) {}
  CNC_PartCatcher(const CNC_PartCatcher&) = default;
  CNC_PartCatcher& operator=(const CNC_PartCatcher&) = default;
  // A record of the older format: open when flag word 6 is not 0.
  CNC_PartCatcher(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);
  // The operation a new insert makes: the opposite of the machine tool's
  // catcher state.
  static CNC_PartCatcher* CreateToggle(const CMachineTool& machine);

  int GetType() const override { return NCT_PartCatcher; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;
};

// Adds the texts of these operations to the string table (once).
void RegisterPartoffMessages();
