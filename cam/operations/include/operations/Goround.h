// CNC_Goround: profile milling. The tool follows one or more named contours
// at a side offset, in depth levels from the work surface down to the
// depth, with leads, ramped entries, allowances, finishing passes, partial
// machining of a span range, tapered or Z-profiled walls and a three-axis
// finish of a tapered wall. Other operations (the chamfer, the engraving
// curve) drive one as a worker through SetDefaults and Execute.
//
// The archive record is the field table of Fields() around an option word
// (OptionBits()): a bit is a flag, an inverted flag, or says that a block of
// fields follows.
#pragma once

#include <cstdint>
#include <span>

#include "core/CString.h"
#include "core/Collections.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "operations/ContourOperation.h"
#include "quadrel/C3dPoint.h"

class CGeometry;
class COffsetEngine;

// One bit of an option word: a member flag (inverted: the bit is set when
// the flag is 0), or with no member a block of fields that follows when
// the bit is set.
template <class T>
struct OptionBit {
  int bit;
  int32_t T::*flag;
  bool inverted;
};

// The one-page-per-tab property sheet of the profile: every page's
// members, in the sheet's page order.
struct CGoroundSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = 235;
  static constexpr UINT kPages[] = {235, 242, 236, 237, 240, 239};
  CGoroundSheetFields() : CNcDialogFields(kDialogId) {}
  bool stackedTabs = false;
  // "Kontur"
  CString contour;
  double feedPlane = 0, workSurface = 0, depth = 0, finishXY = 0, finishZ = 0;
  int finishPasses = 0, finishReverse = 0, finishFullDepth = 0, side = -1, direction = 0;
  // "From"
  double fromX = 0, fromY = 0;
  int useFromPoint = 0;
  // "Wejście w materiał"
  double leadInDist = 0, leadInWidth = 0, leadInRadius = 0, rampAngle = 0;
  int leadInType = 0, rampMode = 0, leadInZAfter = 0;
  // "Wyjście z materiału"
  double leadOutDist = 0, leadOutWidth = 0, leadOutRadius = 0;
  int leadOutType = 0, leadOutZAfter = 0;
  // "Opcje"
  int retract = 1, partSurface = 0, rollCorners = 1, sameGroup = 0, startSpan = 1, endSpan = 9999, ignoreFlute = 0;
  int traverseAtClearPlane = 0;  // the box "Przemieszczaj na Płaszczyźnie wycofania"
  double startPos = 0, startDist = 0, endPos = 1, endDist = 0;
  int joinContours = 0, mergeSpans = 1, alternateDirection = 0;
  // "oś Z  "
  int threeAxisFinish = 0, finishOnly = 0, profileMode = 1;
  double vectorTol = 0, taperAngle = 0, cutDepth = 0;
  CString profile;
  // The pick words of the contour, Z-axis and From pages (kind in the high
  // 16 bits).
  int contourPick = 0, profilePick = 0, fromPick = 0;
};

class CNC_Goround : public CContourOperation<CNC_Goround> {
  DECLARE_SERIAL(CNC_Goround)

 public:
  CString m_strContour;
  CString m_strProfile;
  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dFinishXY = 0.0;
  double m_dFinishZ = 0.0;
  double m_dLeadInDist = 0.0;
  double m_dLeadInWidth = 0.0;
  double m_dLeadInRadius = 0.0;
  double m_dLeadOutDist = 0.0;
  double m_dLeadOutWidth = 0.0;
  double m_dLeadOutRadius = 0.0;
  double m_dRampAngle = 0.0;
  double m_dCutDepth = 0.0;
  double m_dVectorTol = 0.0;
  double m_dTaperAngle = 0.0;
  double m_dStartPos = 0.0;
  double m_dStartDist = 0.0;
  double m_dEndPos = 0.0;
  double m_dEndDist = 0.0;
  int32_t m_bRetract = 0;
  int32_t m_bPartSurface = 0;
  int32_t m_bRollCorners = 0;
  int32_t m_bSameGroup = 0;
  int32_t m_bIgnoreFlute = 0;
  int32_t m_b3AxisFinish = 0;
  int32_t m_bFinishOnly = 0;
  int32_t m_bTraverseAtFeedPlane = 0;
  int32_t m_bLeadInZAfter = 0;
  int32_t m_bLeadOutZAfter = 0;
  int32_t m_bJoinContours = 0;
  int32_t m_bUseFromPoint = 0;
  int32_t m_bLeadToPoint = 0;
  int32_t m_bFinishPasses = 0;
  int32_t m_bFinishReverse = 0;
  int32_t m_bFinishFullDepth = 0;
  int32_t m_bMergeSpans = 0;
  int32_t m_bAlternateDirection = 0;
  int32_t m_nStartSpan = 0;
  int32_t m_nStartPercent = 0;
  int32_t m_nEndSpan = 0;
  int32_t m_nEndPercent = 0;
  int32_t m_nProfileMode = 0;
  int32_t m_nSide = 0;
  int32_t m_nDirection = 0;
  int32_t m_nLeadInType = 0;
  int32_t m_nLeadOutType = 0;
  int32_t m_nRampMode = 0;
  C3dPoint m_ptFrom;

  // Whether the last loaded contour or output pass chain was closed (the
  // tool may then stay down between levels); meaningful during one run.
  static int s_bClosedContour;

  CNC_Goround() = default;
  CNC_Goround(const CNC_Goround&) = default;
  CNC_Goround(const char* contours, double feedPlane, double workSurface, double depth, double vectorTol,
              CMachineTool* pMcn);
  // From a record of a version-4 program; lengths times scale.
  CNC_Goround(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_Goround; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;

  virtual int GoroundLevel(CNcDocument* pDoc, CGeometry* geometry, double top, double depth, int first);
  virtual int GoroundLevelReversed(int reverse, CNcDocument* pDoc, CGeometry* geometry, double top, double depth,
                                   int first);
  virtual void MachineContour(CNcDocument* pDoc, CGeometry* geometry);
  virtual void SetDefaults(CMachineTool* pMcn);
  // The (offset, Z) steps of the Z-axis profile; null on failure.
  virtual CArray<C3dPoint>* BuildProfileSteps(CNcDocument* pDoc);
  virtual void TaperFinish(CNcDocument* pDoc, CGeometry* geometry);
  virtual int LoadContour(CNcDocument* pDoc, COffsetEngine& engine, CGeometry* geometry);

  // The plain fields of the record around the option word.
  static std::span<const NcField> FieldsBeforeOptions();
  static std::span<const NcField> FieldsAfterOptions();
  static std::span<const OptionBit<CNC_Goround>> OptionBits();
  // The option word of the fields as stored.
  uint32_t MakeOptionWord() const;


 private:
  double RetractZ() const;
  // The percent fields from the positions when one contour is named.
  void RefreshPercents(CNcDocument* pDoc);
};

// The number of levels that cover depth with steps of at most step: the
// quotient rounded up, at least 1.
int CountDepthLevels(double depth, double step);
// The percent of a position on a span (truncated toward zero); the stored
// percent when the span has no length.
int32_t SpanPercent(double position, double distance, double spanLength, int32_t stored);

// The partial-machining range of an operation as its record keeps it.
struct CSpanRange {
  int32_t startSpan;
  double startPos, startDist;
  int32_t& startPercent;
  int32_t endSpan;
  double endPos, endDist;
  int32_t& endPercent;
};
// Before a record is stored: when contours names exactly one contour of
// the document, the percents follow the positions on its spans.
void RefreshSpanPercents(CNcDocument* pDoc, const CString& contours, const CSpanRange& range);
