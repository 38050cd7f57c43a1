/*
 * Turns the user's engraving settings into a tool definition, a tool selection and one engrave
 * command in the host program. A single EngraveParams holds the settings; its flags, justification
 * and base line travel to storage packed into one integer, the other values through the parameter
 * table. Create stores defaults and passes on to Edit, which runs the tabbed dialog, stores the
 * result and then defines the tool and routes the commands. Packing must come before a store and
 * unpacking after a load, because the table knows the packed word but not the flags inside it.
 */
#include "engraving/EngraveWorker.h"

#include <numbers>

#include "engraving/EngraveDialog.h"
#include "plugin/HostDrivers.h"

namespace tessaly_engraving {

using namespace tessaly_plugin;

namespace {

// The word keeps the flags in bits 0 to 8, the justification in bits 16 to 23 and the base line in
// bits 24 to 31. Bits 9 to 15 stay zero.
enum : int { kFlagCount = 9, kJustifyShift = 16, kBaseLineShift = 24 };

// The position in this array is the bit number in the stored word, so reordering the entries would
// change the meaning of words already stored. A new flag belongs at the end.
BOOL EngraveParams::*const kFlagBits[kFlagCount] = {
    &EngraveParams::bTraverseAtRplane, &EngraveParams::bSimpleFonts, &EngraveParams::bItalicText,
    &EngraveParams::bMirrorText,       &EngraveParams::bInsideGlyph, &EngraveParams::bAreaClearGlyph,
    &EngraveParams::bVertical,         &EngraveParams::bSelectOnly,  &EngraveParams::bCoolant,
};

using ED = COmbrixOleEngraveDriver;
constexpr DriverMember kEngrave[] = {
    {"bUsePCD", ED::kbUsePCD},
    {"bItalic", ED::kbItalic},
    {"bMirror", ED::kbMirror},
    {"nJustify", ED::knJustify},
    {"dXposition", ED::kdXposition},
    {"dYposition", ED::kdYposition},
    {"dDiameter", ED::kdDiameter},
    {"dStartAngle", ED::kdStartAngle},
    {"dRplane", ED::kdRplane},
    {"dZsurf", ED::kdZsurf},
    {"dDepth", ED::kdDepth},
    {"dTextHeight", ED::kdTextHeight},
    {"dTextWidth", ED::kdTextWidth},
    {"dAngle", ED::kdAngle},
    {"strText", ED::kstrText},
    {"strFont", ED::kstrFont},
    {"nOffset", ED::knOffset},
    {"bUseContour", ED::kbUseContour},
    {"bVertical", ED::kbVertical},
    {"strContourName", ED::kstrContourName},
    {"bUseTTF", ED::kbUseTTF},
    {"bEngraveInsideGlyph", ED::kbEngraveInsideGlyph},
    {"bAreaClearGlyph", ED::kbAreaClearGlyph},
    {"bTraverseAtRplane", ED::kbTraverseAtRplane},
    {"nCharset", ED::knCharset},
};

// The row index is the value of nBaseLine. In the two usage columns -1 means the property is not
// put at all, and in the last column it means the user's own vertical setting applies. The offset
// column has no such marker: its -1 is put as it stands.
const std::vector<BaseLineRow> kBaseLines = {
    {1024, "Graweruj tekst wzdłuż linii", -1, -1, 0, -1},
    {1025, "Graweruj tekst POZA okręgiem", TRUE, FALSE, -1, FALSE},
    {1057, "Graweruj tekst WEWNĄTRZ okręgu", TRUE, FALSE, 1, FALSE},
    {1058, "Graweruj tekst po LEWEJ stronie konturu", FALSE, TRUE, -1, FALSE},
    {1059, "Graweruj tekst po PRAWEJ stronie konturu", FALSE, TRUE, 1, FALSE},
};

}  // namespace

const std::span<const DriverMember> COmbrixOleEngraveDriver::kMembers = kEngrave;

int PackEngraveFlags(const EngraveParams& p) {
  unsigned word = 0;
  for (int i = 0; i < kFlagCount; ++i)
    if (p.*kFlagBits[i]) word |= 1u << i;
  // The mask keeps a value that is too large out of its neighbour's bits; 300 would be stored as
  // 44.
  word |= (static_cast<unsigned>(p.nJustify) & 0xFF) << kJustifyShift;
  word |= (static_cast<unsigned>(p.nBaseLine) & 0xFF) << kBaseLineShift;
  return static_cast<int>(word);
}

// Nothing is range-checked here: a base line can come back as any value up to 255, and BaseLine
// answers nullptr for those without a row.
void UnpackEngraveFlags(int word, EngraveParams& p) {
  const auto w = static_cast<unsigned>(word);
  for (int i = 0; i < kFlagCount; ++i) p.*kFlagBits[i] = (w >> i) & 1 ? TRUE : FALSE;
  p.nJustify = static_cast<int>((w >> kJustifyShift) & 0xFF);
  p.nBaseLine = static_cast<int>((w >> kBaseLineShift) & 0xFF);
}

const std::vector<BaseLineRow>& BaseLines() { return kBaseLines; }

const BaseLineRow* BaseLine(int baseLine) {
  if (baseLine < 0 || baseLine >= static_cast<int>(kBaseLines.size())) return nullptr;
  return &kBaseLines[static_cast<size_t>(baseLine)];
}

// Returns 0 when the text fits, otherwise the id of the message to show. A height or width of zero
// skips the comparison that uses it, and base lines other than the two circles pass unchecked.
UINT CheckBaseCircle(int baseLine, double diameter, double textHeight, double textWidth) {
  if (baseLine == 1 && diameter <= 0) return IDS_ENGRAVE_DIAMETER_ZERO;
  if (baseLine == 2 && textHeight > 0 && diameter <= 2 * textHeight) return IDS_ENGRAVE_CIRCLE_TOO_SMALL;
  // A diameter of 10 has a circumference of about 31.4, so text 31 wide passes and text 40 wide
  // does not.
  if ((baseLine == 1 || baseLine == 2) && textWidth > 0 && textWidth > std::numbers::pi * diameter)
    return IDS_ENGRAVE_CIRCLE_TOO_SMALL;
  return 0;
}

CEngraveWorker::CEngraveWorker(int callKind, int storedVersion) : CWorkerClass(callKind, storedVersion) {
  m_strDescription = "Engrave text";
}

// The rows point into this worker, so they are valid only as long as it lives. The flags,
// justification and base line have no rows of their own and share row 1, whose default of 256 is
// bit 8, coolant on.
std::vector<ParamRow> CEngraveWorker::Parameters() {
  EngraveParams& p = m_params;
  using K = ParamRow;
  return {
      {1, K::kInt, &m_nFlags, 256, 256},
      {2, K::kReal, &p.dWorkSurface, 0, 0},
      {3, K::kReal, &p.dRplane, 3.0, 3.175},
      {4, K::kReal, &p.dDepth, 1.0, 1.5875},
      {5, K::kReal, &p.dTextHeight, 10.0, 12.7},
      {6, K::kReal, &p.dTextWidth, 0, 0},
      {7, K::kText, &p.strFont, 0, 0, "Arial"},
      {8, K::kReal, &p.dAngle, 0, 0},
      {9, K::kReal, &p.dDiameter, 0, 0},
      {10, K::kReal, &p.dStartAngle, 0, 0},
      {11, K::kText, &p.strContour, 0, 0, ""},
      {12, K::kReal, &p.dXposition, 0, 0},
      {13, K::kReal, &p.dYposition, 0, 0},
      {14, K::kText, &p.strText, 0, 0, "TODO : Define My Text"},
      {15, K::kInt, &p.nTool, 1, 1},
      {16, K::kReal, &p.dTipLength, 3.0, 3.175},
      {17, K::kReal, &p.dToolLength, 25.0, 25.4},
      {18, K::kReal, &p.dToolDiameter, 1.0, 1.5875},
      {19, K::kReal, &p.dSpindle, 1000, 1000},
      {20, K::kReal, &p.dFeed, 50.0, 50.8},
      {21, K::kReal, &p.dZfeed, 12.5, 12.7},
  };
}

void CEngraveWorker::SetDefaults() {
  CWorkerClass::SetDefaults();
  UnpackEngraveFlags(m_nFlags, m_params);
  // Replaces the tool number from the table with the host's free slot, so it must follow the base
  // class's defaults.
  m_params.nTool = Host().GetEmptyToolSlot();
}

int CEngraveWorker::Exchange(BOOL store) {
  if (store) m_nFlags = PackEngraveFlags(m_params);
  const int result = ExchangeParameters(store);
  if (!store) UnpackEngraveFlags(m_nFlags, m_params);
  return result;
}

int CEngraveWorker::Create() {
  m_bCreating = TRUE;
  SetDefaults();
  Exchange(TRUE);
  // The values were stored a moment ago, so Edit need not load them again.
  m_bReload = FALSE;
  return Edit();
}

// Cancelling returns 2 before anything is stored or deleted, which leaves an existing operation as
// it was. After OK the old geometry goes first, and routing starts only if the tool definition
// returned 1.
int CEngraveWorker::Edit() {
  m_bDialog = TRUE;
  if (m_bReload) Exchange(FALSE);
  if (RunDialog() != IDOK) return 2;
  Exchange(TRUE);
  Host().DeleteGeometry();
  int result = DefineTools();
  if (result == 1) result = RouteCommands();
  // A failed creation takes back what it had built so far.
  if (result != 1 && m_bCreating) Host().DeleteGeometry();
  return result;
}

int CEngraveWorker::Execute() {
  Exchange(FALSE);
  return 1;
}

int CEngraveWorker::DefineTools() {
  const EngraveParams& p = m_params;
  return DefineEndMill(p.bSelectOnly, p.nTool, p.dToolDiameter, p.dToolLength, p.dDepth);
}

// Deleting the old commands first makes a repeated edit replace them instead of adding to them.
// The tool selection is routed ahead of the engraving that needs it.
int CEngraveWorker::RouteCommands() {
  const EngraveParams& p = m_params;
  Host().DeleteCommands();
  SelectMillingTool(p.nTool, p.dSpindle, p.dFeed, p.dZfeed, p.bCoolant ? 1 : 0);

  COmbrixOleEngraveDriver engrave(Operation());
  using E = COmbrixOleEngraveDriver;
  engrave.PutShort(E::knCharset, 0);
  // The stored justification counts from 0, the driver's from 1.
  engrave.PutShort(E::knJustify, static_cast<short>(p.nJustify + 1));
  if (const BaseLineRow* row = BaseLine(p.nBaseLine)) {
    if (row->usePCD >= 0) engrave.PutBool(E::kbUsePCD, row->usePCD);
    if (row->useContour >= 0) engrave.PutBool(E::kbUseContour, row->useContour);
    engrave.PutShort(E::knOffset, row->offset);
    // Only the straight line, row 0, leaves the direction to the user; the circle and contour rows
    // force it to FALSE.
    engrave.PutBool(E::kbVertical, row->vertical >= 0 ? row->vertical : p.bVertical);
  }
  // The stored flag says the opposite of the property, hence the negation.
  engrave.PutBool(E::kbUseTTF, !p.bSimpleFonts);
  engrave.PutBool(E::kbEngraveInsideGlyph, p.bInsideGlyph);
  engrave.PutBool(E::kbAreaClearGlyph, p.bAreaClearGlyph);
  engrave.PutBool(E::kbTraverseAtRplane, p.bTraverseAtRplane);
  engrave.PutBool(E::kbItalic, p.bItalicText);
  engrave.PutBool(E::kbMirror, p.bMirrorText);
  engrave.PutReal(E::kdXposition, p.dXposition);
  engrave.PutReal(E::kdYposition, p.dYposition);
  engrave.PutReal(E::kdDiameter, p.dDiameter);
  engrave.PutReal(E::kdStartAngle, p.dStartAngle);
  engrave.PutReal(E::kdRplane, p.dRplane);
  engrave.PutReal(E::kdZsurf, p.dWorkSurface);
  engrave.PutReal(E::kdDepth, p.dDepth);
  engrave.PutReal(E::kdTextHeight, p.dTextHeight);
  engrave.PutReal(E::kdTextWidth, p.dTextWidth);
  engrave.PutReal(E::kdAngle, p.dAngle);
  engrave.PutText(E::kstrText, p.strText);
  engrave.PutText(E::kstrFont, p.strFont);
  engrave.PutText(E::kstrContourName, p.strContour);
  Host().RouteCommand(Operation());
  return 1;
}

CString CEngraveWorker::FontFolder() { return Host().GetTessalyFolder(1000, 1013); }

void CEngraveWorker::FillContourCombo(CDialogItems& items, int comboId) { FillGeometryCombo(Host(), items, comboId); }

// Works on copies, so a cancelled dialog leaves m_params untouched. The pages are locals that must
// outlive DoModal, since the dialog keeps pointers to them.
int CEngraveWorker::RunDialog() {
  CDataDlg dlg(this);
  CEngraveTextPage text;
  CEngravePosnPage position;
  CEngraveBasePage base(this);
  CEngraveToolPage tool;
  dlg.m_tabs.SetFirstCaption(IDS_ENGRAVE_FIRST_TAB);
  dlg.m_tabs.AddPage(&text, CEngraveTextPage::IDD, 17053, TRUE);
  dlg.m_tabs.AddPage(&position, CEngravePosnPage::IDD, 17054, TRUE);
  dlg.m_tabs.AddPage(&base, CEngraveBasePage::IDD, 17055, TRUE);
  dlg.m_tabs.AddPage(&tool, CEngraveToolPage::IDD, 17056, TRUE);
  dlg.m_pText = &text;
  dlg.m_pBase = &base;

  dlg.m_params = m_params;
  text.m_strText = m_params.strText;
  position.m_dX = m_params.dXposition;
  position.m_dY = m_params.dYposition;
  base.m_params = m_params;
  tool.m_params = m_params;

  const int result = static_cast<int>(dlg.DoModal());
  if (result != IDOK) return result;
  // The main dialog's copy is the starting point, and the fields edited on the pages are laid over
  // it. A field added to a page must be copied here too, or the user's change is lost.
  EngraveParams p = dlg.m_params;
  p.strText = text.m_strText;
  p.dXposition = position.m_dX;
  p.dYposition = position.m_dY;
  p.nBaseLine = base.m_params.nBaseLine;
  p.bVertical = base.m_params.bVertical;
  p.dAngle = base.m_params.dAngle;
  p.dDiameter = base.m_params.dDiameter;
  p.dStartAngle = base.m_params.dStartAngle;
  p.strContour = base.m_params.strContour;
  p.nTool = tool.m_params.nTool;
  p.bSelectOnly = tool.m_params.bSelectOnly;
  p.bCoolant = tool.m_params.bCoolant;
  p.dTipLength = tool.m_params.dTipLength;
  p.dToolLength = tool.m_params.dToolLength;
  p.dToolDiameter = tool.m_params.dToolDiameter;
  p.dSpindle = tool.m_params.dSpindle;
  p.dFeed = tool.m_params.dFeed;
  p.dZfeed = tool.m_params.dZfeed;
  m_params = p;
  return result;
}

}  // namespace tessaly_engraving
