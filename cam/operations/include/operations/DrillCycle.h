// CNC_DrillCycle: the canned drilling cycles -- drilling, deep-hole
// drilling, drilling with chip-breaking retracts, reaming, boring and
// tapping -- at every point of the named hole patterns (or of every pattern
// in the named pattern's group). On a lathe the cycle runs once at the
// spindle centre. The operation prepares the points and the Z values; the
// drilling routines of CPathEngine make the cycle records and the moves.
#pragma once

#include <cstdint>
#include <optional>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dPoint.h"

class CPathEngine;

enum : UINT {
  IDS_DRILL_PATTERN_NOT_VALID = 33545,  // "%1 is not a valid Pattern"
  IDS_DRILL_GROUP_NAMES = 33546,        // "Multiple Pattern names are not permitted ..."
  IDS_DRILL_TOOLS = 33369,              // "wiertło, frezy trzpieniowy lub rozwiertak"
  IDS_REAM_TOOLS = 33376,               // "rozwiertak lub wiertło"
  IDS_BORE_TOOLS = 33362,               // "Bore, Drill, Endmill or Ball nosed Endmill"
  IDS_TAP_TOOLS = 33379,                // "Gwintownik"
  IDS_OPS_PICK_PATTERN = 33876,
};

// The canned-cycle dialog "Cykle stałe".
struct CCannedCycleFields : CNcDialogFields {
  static constexpr UINT kDialogId = 198;
  CCannedCycleFields() : CNcDialogFields(kDialogId) {}
  double feedPlane = 0, workSurface = 0, depth = 0, dwell = 0;
  int pecks = 0, cycle = 0, options = 0;
  // The check boxes: bits 1, 2, 5, 6 and 7 of the option word.
  int clearPlane = 0, dwellBeforeRetract = 0, noTapReversal = 0, rapidDeepDrill = 0, ignoreLead = 0;
  CString patterns;
  int sameGroup = 0;
  bool lathe = false;
};

class CNC_DrillCycle : public CNC_Data {
  DECLARE_SERIAL(CNC_DrillCycle)

 public:
  enum : int { kDrill, kDeepDrill, kChipBreak, kReam, kBore, kTap };

  int32_t m_nCycle = 0;
  int32_t m_nOptions = 0;
  CString m_strPatterns;
  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dDwell = 0.0;
  int32_t m_nPecks = 0;
  int32_t m_bSameGroup = 0;
  int32_t m_bReversePoints = 0;

  CNC_DrillCycle() = default;
  CNC_DrillCycle(const CNC_DrillCycle&) = default;
  CNC_DrillCycle& operator=(const CNC_DrillCycle&) = default;
  CNC_DrillCycle(int cycle, int options, const CString& patterns, double feedPlane, double workSurface, double depth,
                 double dwell, int pecks);
  // From a record of a version-4 program; lengths times scale.
  CNC_DrillCycle(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_DrillCycle; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  // Loads the holes into the engine's contour list, each pattern after its
  // work-group marker; false (abort flag set) on a refusal.
  bool LoadPoints(CNcDocument* pDoc, CPathEngine& engine);
  void DrillFamily(CNcDocument* pDoc);
  void Ream(CNcDocument* pDoc);
  void Bore(CNcDocument* pDoc);
  void Tap(CNcDocument* pDoc);

  // The point of a position text "X<x>,Y<y>" that the older program format
  // writes in place of a pattern name; none for any other text.
  static std::optional<C3dPoint> ParsePositionText(const CString& text);

 private:
  // The tool checks and the kind's routine over the loaded holes.
  void RunCycle(CNcDocument* pDoc);
  bool LoadOnePoint(CPathEngine& engine, const C3dPoint& point, int contour);
};
