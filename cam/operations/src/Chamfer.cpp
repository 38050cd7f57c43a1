#include "operations/Chamfer.h"


#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_Chamfer, CNC_Data, 1)

namespace {
using C = CNC_Chamfer;
}

CNC_Chamfer::CNC_Chamfer(const char* contour, double feedPlane, double workSurface, double depth)
    : m_strContour(contour), m_dFeedPlane(feedPlane), m_dWorkSurface(workSurface), m_dDepth(depth) {
  const IOperationSettings& settings = GetOperationSettings();
  m_bTraverseAtFeedPlane = settings.GetRetractToClearplane() == 0 ? 1 : 0;
  m_nLeadInType = m_nLeadOutType = settings.GetApproach();
}

// ---------------------------------------------------------------------------
// Archive

std::span<const NcField> CNC_Chamfer::FieldsBeforeFlags() {
  static const NcField rows[] = {FieldOf<&C::m_strContour>(), FieldOf<&C::m_dFeedPlane>(),
                                 FieldOf<&C::m_dWorkSurface>(), FieldOf<&C::m_dDepth>(), FieldOf<&C::m_dFinishXY>()};
  return rows;
}

std::span<const NcField> CNC_Chamfer::FieldsAfterFlags() {
  static const NcField rows[] = {
      FieldOf<&C::m_dLeadInDist>(), FieldOf<&C::m_dLeadOutDist>(), FieldOf<&C::m_bRetract>(),
      FieldOf<&C::m_bPartSurface>(), FieldOf<&C::m_bRollCorners>(), FieldOf<&C::m_bSameGroup>(),
      FieldOf<&C::m_nStartSpan>(), FieldOf<&C::m_nStartPercent>(), FieldOf<&C::m_nEndSpan>(),
      FieldOf<&C::m_nEndPercent>(), FieldOf<&C::m_nSide>(),        FieldOf<&C::m_nDirection>(),
      FieldOf<&C::m_nLeadInType>(), FieldOf<&C::m_nLeadOutType>(), FieldOf<&C::m_dStartPos>(),
      FieldOf<&C::m_dStartDist>(),  FieldOf<&C::m_dEndPos>(),      FieldOf<&C::m_dEndDist>(),
  };
  return rows;
}

std::span<const OptionBit<CNC_Chamfer>> CNC_Chamfer::FlagBits() {
  static const OptionBit<C> bits[] = {
      {2, &C::m_bTraverseAtFeedPlane, true}, {3, &C::m_bLeadInZAfter, false}, {5, &C::m_bJoinContours, false},
      {6, &C::m_bFinishPasses, false},       {7, &C::m_bFinishReverse, false}, {9, &C::m_bUseFromPoint, false},
      {10, &C::m_bLeadToPoint, false},
  };
  return bits;
}

uint32_t CNC_Chamfer::MakeFlagWord() const { return PackOptionBits(*this, FlagBits()); }

void CNC_Chamfer::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    RefreshSpanPercents(dynamic_cast<CNcDocument*>(ar.m_pDocument), m_strContour,
                        {m_nStartSpan, m_dStartPos, m_dStartDist, m_nStartPercent, m_nEndSpan, m_dEndPos, m_dEndDist,
                         m_nEndPercent});
    SerializeFieldTable<CNC_Data>(ar, *this, FieldsBeforeFlags());
    ar << MakeFlagWord();
    SerializeFieldTable<CNC_Data>(ar, *this, FieldsAfterFlags());
    if (m_bUseFromPoint || m_bLeadToPoint) SerializeFieldValue(ar, FieldKind::Point, &m_ptFrom, nullptr);
    return;
  }
  CNC_Chamfer loaded(*this);
  SerializeFieldTable<CNC_Data>(ar, loaded, FieldsBeforeFlags());
  uint32_t word = 0;
  ar >> word;
  UnpackOptionBits(loaded, FlagBits(), word);
  SerializeFieldTable<CNC_Data>(ar, loaded, FieldsAfterFlags());
  if (loaded.m_bUseFromPoint || loaded.m_bLeadToPoint)
    SerializeFieldValue(ar, FieldKind::Point, &loaded.m_ptFrom, nullptr);
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts

void CNC_Chamfer::GetOpName(CString& name) {
  RegisterOperationMessages();
  name = LoadResString(IDS_OPS_CHAMFER);
}

// ---------------------------------------------------------------------------
// Execution: levels x bands through the member profile

void CNC_Chamfer::Execute(CNcDocument* pDoc) {
  if (!bEnabled || !CheckMachineType(this) || !pMcn) return;
  if (pDoc) pDoc->AddEstimateData(this);
  RegisterOperationMessages();
  CString name;
  GetOpName(name);
  if (pMcn->GetToolType() != TOOL_Chamfer) {
    ShowErrorMessage(IDS_OPS_WRONG_TOOL, name.GetString(), LoadResString(IDS_OPS_CHAMFER_TOOLS).GetString());
    g_AbortFlag = true;
    return;
  }
  const double R = pMcn->GetToolDiameter() / 2.0;
  const double r = pMcn->GetToolBallRadius() / 2.0;  // a chamfering tool answers its tip diameter
  const double L = pMcn->GetToolLead();
  if (!(R > r && R > 0.0 && L > 0.0)) {
    ShowErrorMessage(IDS_OPS_CHAMFER_TOOL, name.GetString());
    g_AbortFlag = true;
    return;
  }
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* contour = doc ? doc->FindGeometry(m_strContour.GetString(), CGeometry::kContour) : nullptr;
  const bool closed = contour && contour->IsClosed();
  const int n = m_dDepth > 0.0 ? CountDepthLevels(m_dDepth, L) : 0;
  const double k = L / (R - r);
  CNC_Goround& p = m_profile;
  for (int i = 1; i <= n && !g_AbortFlag; ++i) {
    const double s = (m_dDepth * i / n) / i;
    const double H = (L + s) / 2.0;
    for (int j = 1; j <= i && !g_AbortFlag; ++j) {
      p.SetDefaults(pMcn);
      p.m_strContour = m_strContour;
      p.m_strProfile.Empty();
      p.m_dFeedPlane = m_dFeedPlane;
      p.m_dWorkSurface = m_dWorkSurface;
      p.m_dDepth = H + (j - 1) * s;
      p.m_dFinishXY = m_dFinishXY - ((i - j) * s + H) / k;
      p.m_dFinishZ = 0.0;
      p.m_dLeadInDist = m_dLeadInDist;
      p.m_dLeadOutDist = m_dLeadOutDist;
      p.m_nLeadInType = m_nLeadInType;
      p.m_nLeadOutType = m_nLeadOutType;
      p.m_nSide = m_nSide;
      p.m_nDirection = m_nDirection;
      p.m_nRampMode = 0;
      p.m_dRampAngle = 0.0;
      p.m_dVectorTol = GetOperationSettings().GetArcTolerance();
      p.m_dTaperAngle = 90.0;
      p.m_dCutDepth = m_dDepth;
      p.m_b3AxisFinish = p.m_bFinishOnly = 0;
      p.m_nProfileMode = 1;
      p.m_bIgnoreFlute = 1;
      p.m_bPartSurface = 0;
      p.m_bFinishPasses = 0;
      p.m_bFinishFullDepth = 1;
      p.m_bRollCorners = m_bRollCorners;
      p.m_bSameGroup = m_bSameGroup;
      p.m_bTraverseAtFeedPlane = m_bTraverseAtFeedPlane;
      p.m_bLeadInZAfter = m_bLeadInZAfter;
      p.m_bJoinContours = m_bJoinContours;
      p.m_bUseFromPoint = m_bUseFromPoint;
      p.m_bLeadToPoint = m_bLeadToPoint;
      p.m_bFinishReverse = m_bFinishReverse;
      p.m_dStartPos = m_dStartPos;
      p.m_dStartDist = m_dStartDist;
      p.m_dEndPos = m_dEndPos;
      p.m_dEndDist = m_dEndDist;
      p.m_nStartSpan = m_nStartSpan;
      p.m_nStartPercent = m_nStartPercent;
      p.m_nEndSpan = m_nEndSpan;
      p.m_nEndPercent = m_nEndPercent;
      p.m_ptFrom = m_ptFrom;
      const bool lastBand = i == n && j == i;
      const bool finishing = m_bFinishPasses && m_dFinishXY != 0.0;
      p.m_bRetract = closed ? 0 : 1;
      if (lastBand) p.m_bRetract = finishing && m_bFinishReverse ? 1 : m_bRetract;
      p.SetMachineTool(pMcn);
      p.Execute(pDoc);
      if (i == n && finishing && !g_AbortFlag) {
        p.m_dFinishXY = -((i - j) * s + H) / k;
        p.m_bRetract = j == i ? m_bRetract : 1;
        if (m_bFinishReverse) {
          p.m_nSide = -p.m_nSide;
          p.m_nDirection = p.m_nDirection != 0 ? 0 : 1;
        }
        p.Execute(pDoc);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Edit

int CNC_Chamfer::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterOperationMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const int q = doc ? static_cast<int>(doc->GetPickWord() >> 16) : 0;
  const CContourChoice choice{m_strContour, m_dWorkSurface, m_dDepth,  m_dFeedPlane, m_nStartSpan,
                              m_dStartPos,  m_dStartDist,   m_nEndSpan, m_dEndPos,     m_dEndDist};
  if (bNew) TakeDefaultContour(doc, choice);
  if (doc && !doc->GetPickedText().IsEmpty()) {
    if (q == 1) {
      TakePickedContour(*doc, choice);
    } else if (q == 5) {
      m_ptFrom = doc->GetPickedPoint();
    }
  }
  if (!(m_dLeadInDist > 0.0)) m_nLeadInType = 0;
  if (!(m_dLeadOutDist > 0.0)) m_nLeadOutType = 0;

  CChamferSheetFields f;
  SyncContourSheet(*this, f, kToSheet);
  FromPointToSheet(*this, f);
  const int result = RunNcDialog(pDoc, f);
  if (result == NC_DIALOG_CANCEL) return result;
  SyncContourSheet(*this, f, kFromSheet);
  FromPointFromSheet(*this, f);
  if (result == NC_DIALOG_PICK) {
    pickRequest = f.fromPick ? f.fromPick : f.contourPick;
    if (doc) {
      doc->SetPickFilter(0);
      doc->SetSecondPickWord(0);
    }
    const int asked = pickRequest >> 16;
    if (asked == 1) {
      if (doc) doc->SetPickFilter(16);
      promptId = IDS_OPS_PICK_CONTOUR;
    } else if (asked == 5) {
      promptId = IDS_OPS_PICK_POINT;
    }
  }
  return result;
}
