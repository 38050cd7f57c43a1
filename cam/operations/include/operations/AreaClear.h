// CNC_AreaClear: area clearance. Removes the material inside one or more
// closed contours, leaving the named islands standing, in depth levels from
// the work surface down to the contour depth. Each level may start with a
// goround, is cleared contour-parallel or by linear passes (one-way or
// two-way) and may be followed by a finishing goround; a final full-depth
// pass takes off the allowances. Extras: pre-drilling of the cutter's entry
// points with another tool, a constant wall taper with a three-axis finish
// of the tapered wall, helical or ramped entries and a From point.
//
// The archive record is the field table of each block around a flags word
// (FlagBits()); bits 8-10 are stored inverted.
#pragma once

#include <cstdint>
#include <span>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "ncops/NcToolOps.h"
#include "operations/Goround.h"
#include "quadrel/C3dPoint.h"

class CGeometry;
class CPathEngine;

enum : UINT {
  IDS_ACLEAR_NAME = 34096,            // "Area Clear"
  IDS_ACLEAR_DRILL_NAME = 34148,      // "Wiercenie"
  IDS_ACLEAR_DRILL_TOOLS = 33368,     // "Twist Drill / Center Drill"
  IDS_ACLEAR_GROUP_ISLANDS = 33528,   // "%1 %2\n\nWhen machining all contours in a specified group, Islands ..."
  IDS_ACLEAR_PREDRILL_STYLE = 33601,  // "Pre Drilling is incompatible with Area clear option. ..."
  IDS_ACLEAR_PREDRILL_FINISH = 33602, // "Pre drilling is incompatible with Area Clear options."
  IDS_ACLEAR_PREDRILL_TOOL = 33630,   // "Area Clear, Pre Drill : Tool no. %1 has not been defined."
};

// The seven-page sheet of the area clearance, in its page order; the
// pre-drill page (191) is left out while pre-drilling is off.
struct CAreaClearSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = 186;
  static constexpr UINT kPages[] = {186, 188, 192, 187, 189, 190, 191};
  CAreaClearSheetFields() : CNcDialogFields(kDialogId) {}
  bool stackedTabs = false;
  bool preDrillPage = false;
  // "Kontur zewnętrzny", "Wyspy"
  CString contour, islands;
  double feedPlane = 0, workSurface = 0, depth = 0, finishXY = 0, finishZ = 0;
  // Cutting, entry and options
  double rampAngle = 90, helixRadius = 0, helixPitch = 0, clearAngle = 0, taperAngle = 0, vectorTol = 0, cutDepth = 0;
  int threeAxisFinish = 0, finishOnly = 0, retract = 1, centreOut = 0, initialGoround = 0, rollCorners = 1;
  int sameGroup = 0, ignoreFlute = 0, preDrill = 0, mergeSpans = 1, finishPasses = 0, finishReverse = 0;
  int finishFullDepth = 0, useFromPoint = 0, avoidRetracts = 1, cutDirection = 1, goroundOnly = 0;
  int traverseAtClearPlane = 0;  // the inverse of traversing at the feed-change plane
  int swathe = 70, profileMode = 1, style = 3, rampMode = 0;
  // "From"
  double fromX = 0, fromY = 0;
  // Pre-drilling: the cycle, the option word whole and as its bits 1, 2, 6.
  int preDrillCycle = 0, preDrillOptions = 0, pecks = 1;
  int drillAtClearPlane = 0, dwellBeforeRetract = 0, rapidDeepDrill = 0;
  double preDrillDwell = 0;
  CNC_SelectTool preDrillTool;
  // The pick words of the contour, islands and From pages.
  int contourPick = 0, islandsPick = 0, fromPick = 0;
};

// A tool change that lives for one run: a copy of the operation starts
// with a default one.
class CRunToolChange : public CNC_SelectTool {
 public:
  CRunToolChange() = default;
  CRunToolChange(const CRunToolChange&) : CNC_SelectTool() {}
  CRunToolChange& operator=(const CRunToolChange&) { return *this; }
};

class CNC_AreaClear : public CNC_Data {
  DECLARE_SERIAL(CNC_AreaClear)

 public:
  CString m_strContour;
  CString m_strIslands;
  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dFinishXY = 0.0;
  double m_dFinishZ = 0.0;
  double m_dRampAngle = 90.0;
  double m_dHelixRadius = 0.0;
  double m_dHelixPitch = 0.0;
  double m_dClearAngle = 0.0;
  double m_dTaperAngle = 0.0;
  double m_dVectorTol = 0.001;
  double m_dCutDepth = 0.0;
  double m_dToolDiameter = 0.0;  // the cutter of the last run; never stored
  int32_t m_b3AxisFinish = 0;
  int32_t m_bFinishOnly = 0;
  int32_t m_bRetract = 1;
  int32_t m_bCentreOut = 0;
  int32_t m_bInitialGoround = 0;
  int32_t m_bRollCorners = 1;
  int32_t m_bSameGroup = 0;
  int32_t m_bIgnoreFlute = 0;
  int32_t m_bPreDrill = 0;
  int32_t m_bTraverseAtFeedPlane = 0;
  int32_t m_bMergeSpans = 1;
  int32_t m_bFinishPasses = 0;
  int32_t m_bFinishReverse = 0;
  int32_t m_bFinishFullDepth = 0;
  int32_t m_bUseFromPoint = 0;
  int32_t m_bAvoidRetracts = 1;
  int32_t m_nCutDirection = 1;
  int32_t m_bGoroundOnly = 0;
  int32_t m_nSwathe = 70;
  int32_t m_nProfileMode = 1;
  int32_t m_nStyle = 3;
  int32_t m_nRampMode = 0;
  int32_t m_nPreDrillCycle = 0;
  int32_t m_nPreDrillOptions = 0;
  double m_dPreDrillDwell = 0.0;
  int32_t m_nPecks = 1;
  C3dPoint m_ptFrom;
  CNC_SelectTool m_PreDrillTool;
  CRunToolChange m_SavedTool;  // the tool in use before pre-drilling; never stored

  CNC_AreaClear();
  CNC_AreaClear(const CNC_AreaClear&) = default;
  CNC_AreaClear& operator=(const CNC_AreaClear&) = default;
  CNC_AreaClear(const CString& contour, double feedPlane, double workSurface, double depth, double vectorTol);
  // From a record of a version-4 program; lengths times scale.
  CNC_AreaClear(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_AreaClear; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  virtual void SetDefaults();
  // The record of a document older than version 7 (loading only).
  virtual void SerializeOld(CArchive& ar);

  // The run, part by part; contour is a geometry of the document. The two
  // level passes return the number of moves they made.
  void MachineAll(CNcDocument* pDoc);
  void MachineContour(CNcDocument* pDoc, CGeometry* contour);
  int GoroundLevel(CNcDocument* pDoc, CGeometry* contour, double top, double step, int first);
  int ClearLevel(CNcDocument* pDoc, CGeometry* contour, double top, double step, int first);
  void TaperFinish(CNcDocument* pDoc, CGeometry* contour);
  void PreDrillAll(CNcDocument* pDoc);
  void PreDrillContour(CNcDocument* pDoc, CGeometry* contour);

  // The depth levels of a contour: their count (0 for a negative depth to
  // cut) and the step between them.
  void GetLevels(int& count, double& step) const;

  static std::span<const NcField> FieldsBeforeFlags();
  static std::span<const NcField> FieldsAfterFlags();
  static std::span<const OptionBit<CNC_AreaClear>> FlagBits();
  uint32_t MakeFlagWord() const;

 private:
  enum class Pass { kGoround, kClear, kTaper, kPreDrill };
  // The engine of one pass set up with the contour and islands loaded and
  // checked; false (with the abort flag where it says so) when the pass
  // cannot run. offset is the signed offset distance of the cutter.
  bool SetUpEngine(CNcDocument* pDoc, CPathEngine& engine, CGeometry* contour, Pass pass, double allowance,
                   double& offset);
  // Calls machine for every contour the operation names (or of its group);
  // false when it stopped on a refusal.
  template <class F>
  bool ForEachContour(CNcDocument* pDoc, F&& machine);
  double TaperAngleRadians() const;
};
