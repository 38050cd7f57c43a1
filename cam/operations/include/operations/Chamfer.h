// CNC_Chamfer: chamfers the top edge of a contour with a cone-shaped
// chamfering tool. It makes no moves itself: for every band of every depth
// level it sets up its member profile operation and executes it, so that no
// pass engages more than the tool's lead.
#pragma once

#include <cstdint>
#include <span>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "operations/ContourOperation.h"
#include "operations/Goround.h"
#include "quadrel/C3dPoint.h"

// The four-page sheet of the chamfer ("Kontur", "From", "Wejście / Wyjście",
// "Opcje"); its id is the first page's template.
struct CChamferSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = 199;
  static constexpr UINT kPages[] = {199, 201, 200, 202};
  CChamferSheetFields() : CNcDialogFields(kDialogId) {}
  CString contour;
  double feedPlane = 0, workSurface = 0, depth = 0, finishXY = 0;
  int finishPasses = 0, finishReverse = 0, side = -1, direction = 0;
  double fromX = 0, fromY = 0;
  int useFromPoint = 0;
  double leadInDist = 0, leadOutDist = 0;
  int leadInType = 0, leadOutType = 0, leadInZAfter = 0;
  int retract = 1, partSurface = 0, rollCorners = 1, sameGroup = 0, startSpan = 1, endSpan = 9999;
  int traverseAtClearPlane = 0;  // check box 1031
  double startPos = 0, startDist = 0, endPos = 1, endDist = 0;
  int joinContours = 0;
  int contourPick = 0, fromPick = 0;
};

// The chamfer's member profile: scratch state that a copy of the chamfer
// does not take over (a copy starts with a default profile).
class CChamferProfile : public CNC_Goround {
 public:
  CChamferProfile() = default;
  CChamferProfile(const CChamferProfile&) : CNC_Goround() {}
  CChamferProfile& operator=(const CChamferProfile&) { return *this; }
};

class CNC_Chamfer : public CContourOperation<CNC_Chamfer> {
  DECLARE_SERIAL(CNC_Chamfer)

 public:
  CString m_strContour;
  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dFinishXY = 0.0;
  double m_dLeadInDist = 0.0;
  double m_dLeadOutDist = 0.0;
  double m_dStartPos = 0.0;
  double m_dStartDist = 0.0;
  double m_dEndPos = 1.0;
  double m_dEndDist = 0.0;
  int32_t m_bRetract = 1;
  int32_t m_bPartSurface = 0;
  int32_t m_bRollCorners = 1;
  int32_t m_bSameGroup = 0;
  int32_t m_bTraverseAtFeedPlane = 0;
  int32_t m_bLeadInZAfter = 0;
  int32_t m_bJoinContours = 0;
  int32_t m_bUseFromPoint = 0;
  int32_t m_bLeadToPoint = 0;
  int32_t m_bFinishPasses = 0;
  int32_t m_bFinishReverse = 0;
  int32_t m_nStartSpan = 1;
  int32_t m_nStartPercent = 0;
  int32_t m_nEndSpan = 9999;
  int32_t m_nEndPercent = 100;
  int32_t m_nSide = -1;
  int32_t m_nDirection = 0;
  int32_t m_nLeadInType = 0;
  int32_t m_nLeadOutType = 0;
  CChamferProfile m_profile;  // scratch: set up before every pass
  C3dPoint m_ptFrom;

  CNC_Chamfer() = default;
  CNC_Chamfer(const char* contour, double feedPlane, double workSurface, double depth);
  // Every field; the member profile starts afresh.
  CNC_Chamfer(const CNC_Chamfer& other) = default;
  CNC_Chamfer& operator=(const CNC_Chamfer& other) = default;

  int GetType() const override { return NCT_Chamfer; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;

  static std::span<const NcField> FieldsBeforeFlags();
  static std::span<const NcField> FieldsAfterFlags();
  static std::span<const OptionBit<CNC_Chamfer>> FlagBits();
  uint32_t MakeFlagWord() const;
};
