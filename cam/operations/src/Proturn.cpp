/*
 * Turns a named lathe profile, or a section of it, in a finishing pass. Execute checks the
 * machine, tool, feed and profile, then runs ProfilePass, which asks the engine for the turning
 * side, loads the section through LoadSection and cuts it. With the part surface option the work
 * is split into one pass that is output but not drawn and one that is drawn but not output.
 * CNC_ProturnExpr wraps the same turning between two moves given by expressions. Edit and the
 * archive code handle the span range, leads and options that the pass reads.
 */
#include "operations/Proturn.h"

#include <string>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/PatternLoading.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_Proturn, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_ProturnExpr, CNC_Proturn, 1)

namespace {

// Execute refuses every other tool type before anything moves.
bool IsProturnTool(int type) {
  return type == TOOL_Turning || type == TOOL_BoringBar || type == TOOL_FaceGrooving || type == TOOL_Grooving ||
         type == TOOL_Button;
}

// Lead kinds run from 0 (none) to 3 (parallel); anything else is none.
int32_t LeadKind(int value) { return value >= 0 && value <= 3 ? value : 0; }

}  // namespace

// Both lead distances start at the machine's clearance distance, or zero without a machine, and
// both lead kinds start from the approach setting.
CNC_Proturn::CNC_Proturn(int side, const CMachineTool* machine)
    : m_dLeadInDist(machine ? machine->dblCldist : 0.0),
      m_dLeadOutDist(machine ? machine->dblCldist : 0.0),
      m_nSide(side),
      m_nLeadInType(GetOperationSettings().GetApproach()),
      m_nLeadOutType(GetOperationSettings().GetApproach()) {}

CNC_Proturn::CNC_Proturn(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale) {
  auto word = [&](int i) { return static_cast<int16_t>(record.Word(i)); };
  // The argument is a byte offset, unlike the word index used by the lambda above: real(20) reads
  // Float(5).
  auto real = [&](int byte) { return static_cast<double>(record.Float(byte / 4)); };
  m_strProfile = record.pText ? LegacyNameToString(record.pText + 72) : "";
  m_dAllowanceX = real(20) * scale;
  m_dAllowanceZ = real(24) * scale;
  m_dLeadOutDist = real(28) * scale;
  m_dLeadInDist = real(32) * scale;
  m_nStartSpan = word(4);
  m_nStartPercent = word(5);
  m_nEndSpan = word(6);
  m_nEndPercent = word(7);
  m_bAvoidUndercuts = 0;
  m_nFaceAndSide = 0;
  m_nDirection = 1;
  // The sense is inverted here: a zero word means backward.
  m_bBackward = word(0) == 0 ? 1 : 0;
  m_nSide = word(2) != 0 ? 1 : 0;
  m_nLeadInType = LeadKind(word(8));
  m_nLeadOutType = LeadKind(word(9));
  m_bRapidToStart = word(20);
  m_bPartSurface = word(21);
  // Records of kinds 11 and 12 roll corners whatever their word 24 holds.
  m_bRollCorners = record.nKind == 11 || record.nKind == 12 ? 1 : word(24);
  // Percentages become fractions of a span, so 75 gives 0.75. The pass works from these fractions,
  // with no added distance for a legacy record.
  m_dStartPos = m_nStartPercent * 0.01;
  m_dEndPos = m_nEndPercent * 0.01;
  m_dStartDist = m_dEndDist = 0.0;
}

// ---------------------------------------------------------------------------
// Archive

void CNC_Proturn::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The closing 1 is a marker. On loading, a non-zero marker tells that the face and side bit in
    // the flag word may be believed.
    ar << m_nDirection << m_bBackward << m_nLeadInType << m_nLeadOutType << int32_t{1};
    SerializeFieldValue(ar, FieldKind::Text, &m_strProfile, nullptr);
    ar << m_dAllowanceX << m_dAllowanceZ << m_dLeadInDist << m_dLeadOutDist << m_dStartPos << m_dStartDist
       << m_dEndPos << m_dEndDist;
    uint32_t flags = 0;
    if (m_bPartSurface) flags |= kPartSurfaceBit;
    if (m_bRollCorners) flags |= kRollCornersBit;
    if (m_bRapidToStart) flags |= kRapidToStartBit;
    if (m_nSide) flags |= kSideBit;
    if (m_bAvoidUndercuts) flags |= kAvoidUndercutsBit;
    if (m_nFaceAndSide) flags |= kFaceAndSideBit;
    ar << flags << m_nStartSpan << m_nStartPercent << m_nEndSpan << m_nEndPercent;
    return;
  }
  // The copy is filled first and assigned last, so a read that throws leaves this operation
  // untouched.
  CNC_Proturn loaded(*this);
  int32_t marker = 0;
  ar >> loaded.m_nDirection >> loaded.m_bBackward >> loaded.m_nLeadInType >> loaded.m_nLeadOutType >> marker;
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strProfile, nullptr);
  ar >> loaded.m_dAllowanceX >> loaded.m_dAllowanceZ >> loaded.m_dLeadInDist >> loaded.m_dLeadOutDist >>
      loaded.m_dStartPos >> loaded.m_dStartDist >> loaded.m_dEndPos >> loaded.m_dEndDist;
  // Cleared first because the copy may carry a set value, and neither an older file nor one with a
  // zero marker sets it below.
  loaded.m_nFaceAndSide = 0;
  // The file version decides how many words follow, so it must be tested before any of them is
  // read; both layouts meet again at the span words after this branch.
  if (NcArchiveFileVersion(ar) < 10) {
    // Five words in place of the flag word; undercuts were always avoided.
    int32_t unused = 0;
    ar >> loaded.m_bPartSurface >> loaded.m_bRollCorners >> loaded.m_bRapidToStart >> unused >> loaded.m_nSide;
    loaded.m_bAvoidUndercuts = 1;
  } else {
    uint32_t flags = 0;
    ar >> flags;
    loaded.m_bPartSurface = (flags & kPartSurfaceBit) ? 1 : 0;
    loaded.m_bRollCorners = (flags & kRollCornersBit) ? 1 : 0;
    loaded.m_bRapidToStart = (flags & kRapidToStartBit) ? 1 : 0;
    loaded.m_nSide = (flags & kSideBit) ? 1 : 0;
    loaded.m_bAvoidUndercuts = (flags & kAvoidUndercutsBit) ? 1 : 0;
    if (marker != 0) loaded.m_nFaceAndSide = (flags & kFaceAndSideBit) ? 1 : 0;
  }
  ar >> loaded.m_nStartSpan >> loaded.m_nStartPercent >> loaded.m_nEndSpan >> loaded.m_nEndPercent;
  *this = loaded;
}

void CNC_ProturnExpr::Serialize(CArchive& ar) { SerializeWithMoves<CNC_Proturn>(*this, ar); }

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_Proturn::GetOpName(CString& name) {
  RegisterLatheOperationMessages();
  name = LoadResString(IDS_PROTURN_NAME);
}

void CNC_Proturn::GetOpParameters(CString& text) {
  RegisterLatheOperationMessages();
  text = CString::Formatted("%s, %s", DirectionText(m_bBackward).GetString(), m_strProfile.GetString());
}

void CNC_Proturn::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\", %s %s", name.GetString(), m_strProfile.GetString(),
                            LatheSideText(m_nSide).GetString(), DirectionText(m_bBackward).GetString());
}

void CNC_Proturn::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }

CNC_Data* CNC_Proturn::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }
CNC_Data* CNC_Proturn::Clone() { return CloneOperation(*this); }
CNC_Data* CNC_ProturnExpr::Clone() { return CloneOperation(*this); }

CNC_Data* CNC_ProturnExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  // The cast makes the copy a plain CNC_Proturn, so the step for the turning itself does not carry
  // the move expressions.
  return ExpandStep(pDoc, more, [&] { return CloneOperation(static_cast<const CNC_Proturn&>(*this)); });
}

// ---------------------------------------------------------------------------
// Execution

void CNC_Proturn::Execute(CNcDocument* pDoc) {
  // These checks come before BeginExecute, so a disabled operation or one on the wrong machine
  // ends without starting.
  if (!pMcn || !bEnabled || !CheckMachineType(this) || !PassCentreLineCheck(pDoc)) return;
  if (!BeginExecute(pDoc)) return;
  RegisterLatheOperationMessages();
  CString name;
  GetOpName(name);
  if (!IsProturnTool(pMcn->GetToolType()))
    return RefuseOperation(IDS_OPS_WRONG_TOOL, name, LoadResString(IDS_TURN_TOOLS));
  // Written as a negated comparison so that a feed that is not a number is refused along with zero
  // and negative ones.
  if (!(pMcn->dblFeed > 0.0)) return RefuseOperation(IDS_OPS_FEED_ZERO, name);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  if (!profile) return RefuseOperation(IDS_OPS_CONTOUR_MISSING, m_strProfile);
  if (profile->m_nType != CGeometry::kProfile) return RefuseOperation(IDS_TURN_NOT_PROFILE, m_strProfile);
  pMcn->Proturn(m_strProfile.GetString());
  // Without the part surface option a single pass does both the output and the drawing, and nobody
  // asks for the warning flag.
  if (!m_bPartSurface) return ProfilePass(pDoc, *profile, false, nullptr);

  int warn = 0;
  // With output off there is nothing to send to the controller, so only the drawn pass below is
  // run.
  if (pMcn->IsOutputOn()) {
    {
      // The profile itself for the controller; not drawn, and the tool
      // starts the drawn pass from where it stood.
      CRestoreOnExit<int> drawing(g_DrawMoves);
      // Drawing comes back when the guard leaves this block, before the warning dialog and the
      // drawn pass.
      g_DrawMoves = 0;
      // The part surface mode and the saved position bracket the pass; both must be ended before
      // the drawn pass, which would otherwise run in part surface mode and start from the wrong
      // place.
      pMcn->SetPartsurf(1);
      pMcn->SavePosition(TRUE);
      ProfilePass(pDoc, *profile, true, &warn);
      pMcn->SetPartsurf(0);
      pMcn->SavePosition(FALSE);
    }
    IOperationSettings& settings = GetOperationSettings();
    // The dialog appears only if the pass raised the flag and the user has not turned the warning
    // off. Ticking the box stores 0 in the setting, which silences later runs.
    if (warn && settings.GetPspWarning()) {
      CPSPWarningFields f;
      if (RunNcDialog(pDoc, f) == NC_DIALOG_OK) settings.SetPspWarning(f.dontShowAgain ? 0 : 1);
    }
  }
  // The guard puts the output state back on every way out, so the operations that follow are
  // output as before.
  CRestoreOnExit<int> output(pMcn->bOutput);
  pMcn->bOutput = 0;
  ProfilePass(pDoc, *profile, false, &warn);
}

void CNC_ProturnExpr::Execute(CNcDocument* pDoc) {
  if (!pMcn || !bEnabled || !CheckMachineType(this) || !PassCentreLineCheck(pDoc)) return;
  // The expressions are evaluated before the first move, so a bad one refuses the operation while
  // the tool is still where it was.
  if (UsesMoves() && !EvaluateMoveExpressions(pDoc)) {
    RegisterLatheOperationMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  // The order is the move to the start, the turning, then the move away. The flag is tested
  // between them because these calls report failure only through it.
  ExecuteMove(true, pDoc, pMcn);
  if (g_AbortFlag) return;
  CNC_Proturn::Execute(pDoc);
  if (g_AbortFlag) return;
  ExecuteMove(false, pDoc, pMcn);
}

bool CNC_Proturn::LoadSection(CPathEngine& engine, const CGeometry& profile, int reverse, int mirror) {
  // The whole profile first, for the extent the pass is oriented by.
  if (engine.LoadContourSpans(profile, 1, 1, 0.0, 0.0, profile.GetCount(), 1.0, 0.0, reverse != 0) != 0) {
    engine.ClearWorkLists();
    return false;
  }
  // The profile itself is not altered, so each of the two loads brings in unmirrored spans and
  // needs its own mirroring.
  if (mirror) engine.MirrorContourY();
  // The extent has to be taken while the whole profile is loaded; after the next load it would
  // cover only the chosen section.
  engine.UpdateExtent(true);
  // The section runs from a fraction and distance on the start span to a fraction and distance on
  // the end span. With spans 2 to 5 and fractions 0.5 and 1.0, it starts halfway along span 2 and
  // ends at the end of span 5.
  if (engine.LoadContourSpans(profile, 1, m_nStartSpan, m_dStartPos, m_dStartDist, m_nEndSpan, m_dEndPos, m_dEndDist,
                              reverse != 0) != 0) {
    engine.ClearWorkLists();
    return false;
  }
  if (mirror) engine.MirrorContourY();
  return true;
}

void CNC_Proturn::ProfilePass(CNcDocument* pDoc, const CGeometry& profile, bool bPartSurface, int* warn) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups groups(pDoc);
  engine.m_pDoc = &groups;
  // The part surface pass describes the profile without the tool's tip radius, leaving only the
  // allowances in the offsets; other passes include the radius.
  const double r = bPartSurface ? 0.0 : pMcn->GetToolTipRadius();

  // The member holds -1 while the side is worked out and the pass runs. The normal end and the
  // fail lambda both replace it with the direction found, so a new way out must do the same.
  m_nDirection = -1;
  int reverse = 0, mirror = 0, direction = 1;
  C3dRect extent;
  engine.GetTurningSide(profile, m_nSide != 0, &reverse, &mirror, &direction, extent);
  // Every early exit after the side has been asked for goes through here, so that the direction is
  // stored, the engine's lists are emptied and the run is stopped.
  const auto fail = [&] {
    m_nDirection = direction;
    engine.ClearWorkLists();
    g_AbortFlag = true;
  };
  if (engine.m_nError != 0) return fail();
  engine.SetFincut(m_dAllowanceX, m_dAllowanceZ);
  engine.SetLeadInOut(m_nLeadInType, m_dLeadInDist, 0, 0, m_nLeadOutType, m_dLeadOutDist, 0, 0, 0, 0);
  engine.m_nSide = direction;
  engine.m_bKeepCompSide = m_nSide;
  engine.m_dToolDiameter = 2.0 * r;
  engine.SetCutterComp(1);
  engine.m_bRollCorners = m_bRollCorners;
  engine.m_bAvoidUndercuts = m_bAvoidUndercuts;
  // The allowances, leads and compensation above are set before the section is loaded and
  // transformed; keep that order when adding a setting.
  if (!LoadSection(engine, profile, reverse, mirror)) return fail();
  engine.TransformContour();
  if (engine.PrepareContour() != 0) return fail();
  // The direction gives the offsets their sign: a tip radius of 0.8, an allowance of 0.2 and a
  // direction of -1 give -1.0.
  const double zOffset = (r + m_dAllowanceZ) * direction;
  const double xOffset = (r + m_dAllowanceX) * direction;
  pMcn->SetDepth(0.0);
  engine.SetContourZ(0.0);
  // A failure here raises the flag but does not return, so the warning flag and the direction are
  // still stored.
  if (engine.TurnFinishPasses(zOffset, xOffset, false, m_bRapidToStart != 0, m_bBackward != 0, bPartSurface,
                              m_nFaceAndSide) != 0)
    g_AbortFlag = true;
  if (warn) *warn = engine.m_nProfileFlag;
  m_nDirection = direction;
}

// ---------------------------------------------------------------------------
// Edit

namespace {

// The profile turning's fields as its sheet shows them, both ways
// (kToSheet, kFromSheet).
template <class Op, class Fields, class Sync>
void SyncProturnFields(Op& op, Fields& f, Sync sync) {
  // The types are template parameters because the operation is const when the sheet is filled and
  // the fields are const when it is read back.
  sync(op.m_strProfile, f.profile);
  sync(op.m_dAllowanceX, f.allowanceX);
  sync(op.m_dAllowanceZ, f.allowanceZ);
  sync(op.m_dLeadInDist, f.leadInDist);
  sync(op.m_dLeadOutDist, f.leadOutDist);
  sync(op.m_dStartPos, f.startPos);
  sync(op.m_dStartDist, f.startDist);
  sync(op.m_dEndPos, f.endPos);
  sync(op.m_dEndDist, f.endDist);
  sync(op.m_bPartSurface, f.partSurface);
  sync(op.m_bRollCorners, f.rollCorners);
  sync(op.m_bRapidToStart, f.rapidToStart);
  sync(op.m_nSide, f.side);
  sync(op.m_bAvoidUndercuts, f.avoidUndercuts);
  sync(op.m_nFaceAndSide, f.faceAndSide);
  sync(op.m_nStartSpan, f.startSpan);
  sync(op.m_nEndSpan, f.endSpan);
  sync(op.m_bBackward, f.backward);
  sync(op.m_nLeadInType, f.leadInType);
  sync(op.m_nLeadOutType, f.leadOutType);
}

}  // namespace

void CNC_Proturn::ToFields(CProturnSheetFields& f) const {
  SyncProturnFields(*this, f, kToSheet);
}

void CNC_Proturn::FromFields(const CProturnSheetFields& f) {
  SyncProturnFields(*this, f, kFromSheet);
}

// A newly taken profile is turned from end to end, so any section chosen on the former one is
// dropped: start of span 1 to the full length of the last span.
void CNC_Proturn::TakeProfile(CNcDocument* pDoc, const CString& name) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  m_strProfile = name;
  m_nStartSpan = 1;
  m_dStartPos = 0.0;
  m_dStartDist = 0.0;
  m_dEndPos = 1.0;
  m_dEndDist = 0.0;
  // Stands as the end span when the profile cannot be found; a profile that is found replaces it
  // with its own span count.
  m_nEndSpan = 999;
  if (const CGeometry* g = doc ? doc->FindGeometry(name.GetString(), CGeometry::kProfile) : nullptr)
    m_nEndSpan = g->GetCount();
}

void CNC_Proturn::StartNew(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  m_nEndSpan = 999;
  double surface = 0, depth = 0, plane = 0;
  int spans = 0;
  // The document may supply a default profile name and its span count. The levels it returns are
  // not used for turning.
  if (doc && doc->GetDefaultGeometry(CGeometry::kProfile, m_strProfile, surface, depth, plane, spans))
    m_nEndSpan = spans;
  m_nStartSpan = 1;
  m_dStartPos = m_dStartDist = m_dEndDist = 0.0;
  m_dEndPos = 1.0;
}

int CNC_Proturn::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterLatheOperationMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (bNew) StartNew(pDoc);
  // A pick is applied after StartNew, so the picked profile wins over the default one.
  if (doc && doc->GetPickWord() != 0 && !doc->GetPickedText().IsEmpty()) TakeProfile(pDoc, doc->GetPickedText());
  CProturnSheetFields f;
  ToFields(f);
  // The operation's own machine is preferred, and the document's is the fallback when the
  // operation has none yet.
  const CMachineTool* machine = pMcn ? pMcn : (doc ? doc->GetMachineTool() : nullptr);
  f.faceGroovingTool = m_strProfile.IsEmpty() && machine && machine->GetToolType() == TOOL_FaceGrooving;
  const int result = RunNcDialog(pDoc, f);
  // A pick result also stores the fields, so what was typed is not lost while the user goes off to
  // choose a profile.
  if (result != NC_DIALOG_CANCEL) FromFields(f);
  pickRequest = 0;
  if (result == NC_DIALOG_PICK) {
    pickRequest = 0x10080;
    promptId = IDS_OPS_PICK_CONTOUR;
    if (doc) doc->SetPickFilter(0x10);
  }
  return result;
}

int CNC_ProturnExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterLatheOperationMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (bNew) StartNew(pDoc);
  if (doc && doc->GetPickWord() != 0 && !doc->GetPickedText().IsEmpty()) {
    const C3dPoint p = doc->GetPickedPoint();
    // The high half of the pick word says what was asked for: 1 is the profile, 3 the point to
    // come from and 4 the point to go to. Other values change nothing.
    switch (doc->GetPickWord() >> 16) {
      case 1:
        TakeProfile(pDoc, doc->GetPickedText());
        break;
      case 3:
        // The drawing's horizontal axis is the lathe's Z, so the picked x feeds the Z expression
        // and y feeds the X one. A picked point is an absolute position, hence the incremental
        // flag is cleared.
        m_exFromZ = CExprString(p.x, 0);
        m_exFromX = CExprString(p.y, 1);
        m_bFromIncremental = 0;
        break;
      case 4:
        m_exGotoZ = CExprString(p.x, 0);
        m_exGotoX = CExprString(p.y, 1);
        m_bGotoIncremental = 0;
        break;
      default:
        break;
    }
  }
  CProturnSheetFields f;
  ToFields(f);
  f.withMoves = true;
  f.moves.From(*this);
  const CMachineTool* machine = pMcn ? pMcn : (doc ? doc->GetMachineTool() : nullptr);
  f.faceGroovingTool = m_strProfile.IsEmpty() && machine && machine->GetToolType() == TOOL_FaceGrooving;
  const int result = RunNcDialog(pDoc, f);
  // The turning fields and the moves are stored together or not at all, so a cancel leaves both as
  // they were.
  if (result != NC_DIALOG_CANCEL) {
    FromFields(f);
    f.moves.To(*this);
  }
  pickRequest = 0;
  if (result == NC_DIALOG_PICK) {
    // The request may come from the profile field or from the moves, so the two are combined. The
    // high half uses the same numbers as the switch above, which is how the pick finds its way
    // back to the right field.
    pickRequest = f.profilePickRequest | f.moves.pickRequest;
    switch (pickRequest >> 16) {
      case 1:
        if (doc) doc->SetPickFilter(0x10);
        promptId = IDS_OPS_PICK_PROFILE;
        break;
      case 3:
      case 4:
        if (doc) doc->SetPickFilter(1);
        promptId = IDS_OPS_PICK_POINT;
        break;
      default:
        break;
    }
  }
  return result;
}
