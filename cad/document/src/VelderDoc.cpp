#include "caddocument/VelderDoc.h"

#include <algorithm>

#include "DocumentTexts.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/UnitState.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/Viewport.h"
#include "display/CLineType.h"

using namespace velder;

namespace {

// The program's version in the notes of a new drawing.
constexpr const char* kVersionText = "Tessaly CAD 1.0";
// The long date and time of the notes.
constexpr const char* kLongDateFormat = "%A, %B %d, %Y, %H:%M:%S";

// Items of the new-drawing defaults (CVelderSettings::GetDefaultValue).
enum DefaultItem : int {
  kDefaultPageWidth = 64,
  kDefaultPageHeight = 128,
  kDefaultBorderX = 256,
  kDefaultBorderY = 512,
};

// Application option bits read by the document.
constexpr DWORD kOptionShowAnimationLayer = 0x80;
constexpr DWORD kOptionExTypedRelative = 0x1000;
constexpr DWORD kOptionExImages = 0x4000;

// The animation layer's kind.
constexpr int kKindAnimation = 1187;
// Tools whose sub-mode is an entity mask in a new drawing: query 21 and
// delete 18.
constexpr int kToolQuery = 21;
constexpr int kToolDelete = 18;
constexpr int kAllKinds = 0x1FFFF;

}  // namespace

CVelderDoc::CVelderDoc() {
  m_Entities.UseBlockCache();
  RegisterDocumentTexts();
  InitDefaults();
}

CVelderDoc::~CVelderDoc() { DeleteContents(); }

int CVelderDoc::StandardOfUnits() const {
  return m_nUnits == 1 ? CVelderSettings::kStandardUS : CVelderSettings::kStandardISO;
}

const char* CVelderDoc::GetVersionText() { return kVersionText; }

void CVelderDoc::InitDefaults() {
  CVelderSettings& app = VelderSettings();

  // 1-2: flags and pointers of the session.
  m_bExportCopy = 0;
  m_nGuard = 0xF7F7F7F7u;
  m_nPickRequest = -1;
  m_bAutoLayers = 1;
  m_nProgramNumber = 0;
  m_nPrintFilter = 0;
  m_bHasAttributes = 0;
  m_bFromXml = 0;
  m_nPendingMessage = 0;
  m_strTempFile.Empty();
  m_pLineType = nullptr;
  m_pLayer = nullptr;
  m_bReplaying = 0;

  // 3: texts and dates.
  m_strDescription.Empty();
  m_strPartNumber.Empty();
  m_timeCreated = CTime::GetCurrentTime();
  m_timeModified = CTime(1980, 1, 1, 0, 0, 0);
  m_timeThird = CTime::GetCurrentTime();
  m_strAuthor = app.GetUserName();
  m_strCompany = app.GetUserCompany();
  m_strNotes = CString::Formatted("%s\r\n%s\r\n%s\r\n", GetVersionText(),
                                  m_timeCreated.Format(kLongDateFormat).GetString(), m_strAuthor.GetString());

  // 4: undo counters, scale and units.
  m_StepCodes.assign(64, 0u);
  m_dScale = 1.0;
  m_nUndoPos = m_nStep = -1;
  m_nUnits = app.GetDefaultUnits();
  ApplyUnits();

  // 5: limits, origin and the points that follow it, borders, paper.
  const int standard = StandardOfUnits();
  const double w = app.GetDefaultValue(standard, kDefaultPageWidth);
  const double h = app.GetDefaultValue(standard, kDefaultPageHeight);
  m_rcLimits = C3dRect(C3dPoint(-w / 2.0, -h / 2.0, 0.0), C3dPoint(w / 2.0, h / 2.0, 0.0));
  m_ptOrigin = C3dPoint(0.0, 0.0, 0.0);
  m_ptDatum = m_ptCurrent = m_ptRef = m_ptLast = m_ptOrigin;
  m_bLastValid = 1;
  m_dBorderX = app.GetDefaultValue(standard, kDefaultBorderX);
  m_dBorderY = app.GetDefaultValue(standard, kDefaultBorderY);
  m_strPaperName = app.GetDefaultDescription(standard);

  // 6: tool state, grid, colour.
  m_nSavedTool = -1;
  m_nTool = 1;
  m_nStage = 0;
  m_Grid.m_dSpacingX = m_Grid.m_dSpacingY = 0.0;
  m_Grid.m_bDefined = m_Grid.m_bPolar = 0;
  m_nCurrentColour = -1;

  // 7: the animation layer and the current text styles.
  m_AnimationLayer.SetData("Animation Layer", 0x00FFFF, 1, kKindAnimation, 0, 0, 1, 0, 0, 0.0f);
  m_pAnimationLayer = &m_AnimationLayer;
  m_pTextStyle = m_pDimStyle = m_pNoteStyle = nullptr;

  // 8: sub-modes.
  std::fill(std::begin(m_ToolMode), std::end(m_ToolMode), 1);

  // 9: the tables by id.
  ResetValues();
  ResetSettings();

  // 10-11: NC defaults, template, view reference, options.
  m_strNcPost = app.GetNcPostProcessor();
  m_strNcFolder = app.GetNcOutputFolder();
  m_strNcExt = app.GetNcOutputExt();
  m_strTemplate.Empty();
  m_bShowViewports = 0;
  m_bOptionEx1000 = app.GetOptionEx(kOptionExTypedRelative) ? 1 : 0;
  m_nSelectFilter = kAllKinds;
  if (!app.GetOptionEx(kOptionExImages)) m_nSelectFilter &= ~kTypeImage;
}

void CVelderDoc::CreateNewDrawingContents() {
  m_AnimationLayer.SetVisible(VelderSettings().GetOption(kOptionShowAnimationLayer) ? 1 : 0);
  CreateDefaultLineTypes();
  GetCurrentLineType();
  CreateDefaultLayers(0);
  if (!m_pTextStyle) {
    auto style = std::make_unique<CTextStyle>();
    style->SetDefault(LoadVelderString(kIdsTextStyleName), "Arial", static_cast<int>(GetSetting(26)));
    // A style of exactly that name already listed becomes current instead.
    if (POSITION pos = AddTextStyle(style.get())) {
      CTextStyle* listed = m_TextStyles.GetAt(pos);
      if (listed == style.get()) style.release();
      SetCurrentTextStyle(listed);
    }
  }
  if (!m_pDimStyle) m_pDimStyle = m_pTextStyle;
  if (!m_pNoteStyle) m_pNoteStyle = m_pTextStyle;
  m_nStage = 0;
  m_nRepeatPoints = 0;
  SetSetting(3, 0);
  m_ToolMode[kToolQuery] = kAllKinds;
  m_ToolMode[kToolDelete] = kAllKinds;
  m_nTool = 1;
}

void CVelderDoc::DeleteContents() {
  m_UserVariables.clear();
  m_UserCoordinates.clear();
  m_Grid.m_dSpacingX = m_Grid.m_dSpacingY = 0.0;
  m_Grid.m_bDefined = m_Grid.m_bPolar = 0;
  DeleteAllLineTypes();
  DeleteAllEntities();
  DeleteAllSymbols();
  DeleteAllBitmaps();
  DeleteAllLayers();
  DeleteAllTextStyles();
  m_MarkList.RemoveAll();
  m_RepeatList.RemoveAll();
  m_StepCodes.clear();
  DeleteAllViewports();
  m_pTextStyle = nullptr;
}

BOOL CVelderDoc::OnNewDocument() {
  DeleteContents();
  InitDefaults();
  CreateNewDrawingContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// ---- Observers

void CVelderDoc::AddObserver(IVelderDocObserver* observer) {
  if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CVelderDoc::RemoveObserver(IVelderDocObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CVelderDoc::UpdateAllViews(int hint, CObject* object) {
  // A copy: an observer may leave while it is told.
  const std::vector<IVelderDocObserver*> observers = m_observers;
  for (IVelderDocObserver* o : observers) o->OnDocumentUpdate(this, hint, object);
}

void CVelderDoc::SendToObservers(UINT message, uintptr_t wParam, intptr_t lParam) {
  const std::vector<IVelderDocObserver*> observers = m_observers;
  for (IVelderDocObserver* o : observers) o->OnDocumentMessage(this, message, wParam, lParam);
}

// ---- Pending message

void CVelderDoc::PostPendingMessage(UINT id, const char* text) {
  m_nPendingMessage = static_cast<int>(id);
  m_strPendingMessage = text ? text : "";
  SendToObservers(kMsgPendingMessage, reinterpret_cast<uintptr_t>(this), 0);
}

void CVelderDoc::ClearPendingMessage() {
  m_nPendingMessage = 0;
  m_strPendingMessage.Empty();
}

// ---- Units, scale, limits

void CVelderDoc::GetExtents(double& xmin, double& ymin, double& xmax, double& ymax) {
  if (m_rcLimits.Width() < 0.0 || m_rcLimits.Height() < 0.0) m_rcLimits = C3dRect(m_rcLimits.low, m_rcLimits.high);
  xmin = m_rcLimits.low.x;
  ymin = m_rcLimits.low.y;
  xmax = m_rcLimits.high.x;
  ymax = m_rcLimits.high.y;
}

void CVelderDoc::GetBorderedExtents(double& xmin, double& ymin, double& xmax, double& ymax) const {
  xmin = m_rcLimits.low.x + m_dBorderX;
  ymin = m_rcLimits.low.y + m_dBorderY;
  xmax = m_rcLimits.high.x - m_dBorderX;
  ymax = m_rcLimits.high.y - m_dBorderY;
}

C3dPoint CVelderDoc::ToDisplayCoordinates(const C3dPoint& p) const {
  C3dPoint q(p.x - m_ptOrigin.x, p.y - m_ptOrigin.y, p.z - m_ptOrigin.z);
  if (m_nUnits == 1) {
    q.x /= 25.4;
    q.y /= 25.4;
    q.z /= 25.4;
  }
  q.x *= m_dScale;
  q.y *= m_dScale;
  return q;
}

void CVelderDoc::ApplyUnits() const {
  CVelderSettings& app = VelderSettings();
  const int units = m_nUnits == 1 ? 1 : 0;
  SetUnitSettings(m_dScale, m_nUnits, app.GetDecimalPlaces(units), app.GetUnitsDescriptor(units),
                  app.GetAngleDecimalPlaces(), app.GetAngleUnitsDescriptor(), app.GetDensityDecimalPlaces(units),
                  app.GetDensityUnitsDescriptor(units));
}

void CVelderDoc::ClearDimensionTexts() {
  m_strDimText1.Empty();
  m_strDimText2.Empty();
}
