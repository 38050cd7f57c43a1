// The drilling plug-ins' dialog: a skinned main dialog (CDataDlg) with the
// layout or pattern fields, the common levels, and a tab control
// (CTabCtrlEx) holding one page per cycle (CCentreDrill, CDrill, CReam,
// CBore, CBoreEx, CTap). The pages are children of the tab control and
// only one, the current page, is shown and enabled; leaving a page saves
// it, and a page whose checks fail cannot be left.
//
// The total depth of the main dialog and the depths of the pages that
// follow it move together through WM_SETDEPTH.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/PropertySheet.h"
#include "gui/TabCtrl.h"
#include "plugin/DrillCycles.h"
#include "plugin/Wizard.h"

namespace tessaly_plugin {

class CDrillWorker;
class CEditListCtrl;

// wParam: the sending page (0 from the main dialog); lParam: a double*
// with the new depth in millimetres.
constexpr UINT WM_SETDEPTH = WM_USER + 257;

enum : UINT {
  IDD_DRILL_MAIN = 142,
  IDD_XY_POINT = 148,
  IDB_DRILL_BACKGROUND = 134,
  IDC_DRILL_TABS = 1031,
  IDS_DRILL_HELP_MISSING = 17033,
  IDS_DRILL_SAVE_CHANGES = 17034,
  IDS_DRILL_PATTERN_NOT_SAVED = 17035,
  IDS_DRILL_NO_PATTERN_NAME = 17036,
  IDS_DRILL_NO_PATTERN = 17037,
  IDS_DRILL_FIRST_TAB = 17046,
  IDS_DRILL_POINT_MENU = 17061,
  IDS_DRILL_COLUMN_LINE = 17062,
  IDS_DRILL_COLUMN_X = 17063,
  IDS_DRILL_COLUMN_Y = 17064,
  ID_DRILL_INSERT_POINT = 32678,
  ID_DRILL_DELETE_POINT = 32679,
};

// The drilling plug-ins' messages; the tab captions follow per plug-in.
#define TESSALY_DRILL_TEXTS                                                          \
  "17033 \"Przepraszamy: plik pomocy nie istnieje.\"\n"                              \
  "17034 \"Zapisz zmiany w \\\"%1\\\"\"\n"                                           \
  "17035 \"Nie można zapisać zmian w szyku.\"\n"                                     \
  "17036 \"Pattern name missing or empty.\"\n"                                       \
  "17037 \"Szyk nie istnieje i nie ma zdefiniowanych punktów.\"\n"                   \
  "17061 \"&Insert\\n&Delete\"\n"                                                    \
  "17062 \"Linia\"\n"                                                                \
  "17063 \"X position\"\n"                                                           \
  "17064 \"Y position\"\n"
#define TESSALY_DRILL_TABS_HEAD "17046 \"Nawiertak\"\n17047 \"Pre - Drill\"\n17048 \"Wiertło\"\n17049 \"Rozwiertak\"\n"
#define TESSALY_DRILL_TABS_POINTS \
  TESSALY_DRILL_TABS_HEAD "17050 \"Counter Bore 1\"\n17051 \"Counter Bore 2\"\n17052 \"Gwintownik\"\n"
#define TESSALY_DRILL_TABS_LAYOUT TESSALY_DRILL_TABS_HEAD "17050 \"Pogłębiacz\"\n17051 \"Gwintownik\"\n"

// A page of a tab control: a child dialog on the plug-ins' light grey. Esc
// cancels the owning dialog; with Enter as Tab set, Enter moves on to the
// next field as Tab does.
class CMyPropertyPage : public CPropertyPage {
 public:
  CMyPropertyPage();
  explicit CMyPropertyPage(UINT templateId);

  // Makes the page's window as a hidden, disabled child of the parent and
  // initialises it; FALSE when it could not be made.
  BOOL CreateChild(CWnd* pParent);
  void SetEnterAsTab(bool enterAsTab) { m_bEnterAsTab = enterAsTab; }

 protected:
  BOOL OnInitDialog() override;
  bool OnWidgetEvent(QEvent* event) override;

 private:
  bool m_bEnterAsTab = false;
};

// The tabs of a plug-in dialog. Each page record holds the page, its
// template, a caption (from the string id given to AddPage, or none), a
// visible flag and a not-yet-made flag. A tab without a caption of its own
// reads the plug-in's first tab text (SetFirstCaption; 17046 unless set)
// plus its position.
class CTabCtrlEx : public CTabCtrl {
 public:
  CTabCtrlEx();
  ~CTabCtrlEx() override;

  // Appends a page (not owned); TRUE while the list is not empty.
  BOOL AddPage(CWnd* page, UINT templateId);
  BOOL AddPage(CWnd* page, UINT templateId, UINT captionId, BOOL visible);
  void SetFirstCaption(UINT stringId) { m_nFirstCaption = stringId; }
  // Makes every page and gives each made page a tab with the caption
  // 17046 + its position among the made pages.
  void CreatePages();
  // The visible flag of the first record of that template; nothing for none.
  void SetPageVisible(UINT templateId, BOOL visible);
  // Puts away the page on show (it saves its fields; when they fail it is
  // hidden all the same), removes every tab, makes the visible pages not
  // made yet, gives each visible page a tab and selects the first.
  void RebuildTabs();
  // The page of the tab, null for no such tab.
  CWnd* GetPageAt(int tab) const;
  // Saves the page on show (refusing, FALSE, when its checks fail), hides
  // it and shows the new one over the display area; TRUE when a page is on
  // show afterwards.
  BOOL SetActivePage(CWnd* page);
  BOOL SelectPage(int tab);
  void RepositionPage();
  // The current page's data exchange; TRUE without a current page.
  BOOL UpdateCurrentPage(BOOL save);
  CWnd* GetCurrentPage() const { return m_pCurrent; }
  // The display area: the client rectangle less 5 pixels on every side and
  // the tabs' extent on the side they sit.
  void GetPageRect(RECT* out) const;
  // The union of the tab rectangles.
  void GetTabsRect(RECT* out) const;

 protected:
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;

 private:
  struct PageRecord {
    CWnd* page;
    UINT templateId;
    CString caption;
    BOOL visible;
    BOOL notCreated;
  };
  // Makes the record's page when not made yet; FALSE when it cannot be.
  BOOL MakePage(PageRecord& record);
  void InsertPageTab(const PageRecord& record, int position);
  std::vector<PageRecord> m_pages;
  CWnd* m_pCurrent = nullptr;
  UINT m_nFirstCaption;
};

// A bitmap resource of the module shown on a label (a picture control).
void ShowPicture(CWnd* label, UINT bitmapId);

// The always-on tooltip of a window.
class CToolTipEx {
 public:
  explicit CToolTipEx(CWnd* parent);
  void AddTool(const char* text);

 private:
  CWnd* m_pParent;
};

// The page of one cycle; the classes below differ only in their kind.
class CDrillCyclePage : public CMyPropertyPage {
 public:
  explicit CDrillCyclePage(DrillCycleKind kind);
  DrillCycleKind Kind() const { return m_kind; }

  // The record into the members (for a page of the counter-bore pocket also
  // the counter bore's diameter) and back; the word is built anew.
  void SetCycle(const DrillCycleData& data);
  void GetCycle(DrillCycleData& data, BOOL traverse) const;

  DrillPageValues m_options;
  int m_nTool = 0;
  double m_dblDepth = 0, m_dblDiameter = 0, m_dblLength = 0, m_dblCutDepth = 0, m_dblSpindle = 0,
         m_dblFeedPerRev = 0;
  double m_dblCounterBore = 0;

  // The enabling rule of the page's kind over its controls.
  void EnableControls();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnSetDepth(LPARAM lParam);
  void ShowToolPicture();
  DrillCycleKind m_kind;
  double m_dblLead = 0;
};

class CCentreDrill : public CDrillCyclePage {
 public:
  CCentreDrill() : CDrillCyclePage(DrillCycleKind::CentreDrill) {}
};
class CDrill : public CDrillCyclePage {
 public:
  explicit CDrill(bool preDrill = false)
      : CDrillCyclePage(preDrill ? DrillCycleKind::PreDrill : DrillCycleKind::Drill) {}
};
class CReam : public CDrillCyclePage {
 public:
  CReam() : CDrillCyclePage(DrillCycleKind::Ream) {}
};
class CBore : public CDrillCyclePage {
 public:
  CBore() : CDrillCyclePage(DrillCycleKind::Bore) {}
};
class CBoreEx : public CDrillCyclePage {
 public:
  CBoreEx() : CDrillCyclePage(DrillCycleKind::BoreEx) {}
};
class CTap : public CDrillCyclePage {
 public:
  CTap() : CDrillCyclePage(DrillCycleKind::Tap) {}
};

// A new page of the kind's class.
std::unique_ptr<CDrillCyclePage> MakeDrillPage(DrillCycleKind kind);

// The grid's and the pitch circle's layout values.
struct DrillLayoutValues {
  double firstX = 0, firstY = 0, pitch1 = 0, pitch2 = 0, angle = 0, skew = 0;
  int holes1 = 0, holes2 = 0;
  double diameter = 0, centreX = 0, centreY = 0, firstAngle = 0;
  int holes = 0;
};

class CDataDlg : public CSkinDialogPage {
 public:
  // The worker gives the pattern names and points of the free-points
  // plug-in; it may be null for the others.
  CDataDlg(const DrillPluginRow& row, CDrillWorker* worker, CWnd* pParent = nullptr);
  ~CDataDlg() override;

  CTabCtrlEx m_tabs;
  BOOL m_bTraverse = FALSE;
  double m_dblWorkSurface = 0, m_dblFeedPlane = 0, m_dblTotalDepth = 0;
  DrillLayoutValues m_layout;
  CString m_strPattern;
  BOOL m_bEditPoints = FALSE;

  // The free-points plug-in's pattern: its points into the list, the list
  // to the host, and a change of the pattern's name.
  void LoadPatternPoints();
  BOOL SavePattern();
  void ChangePatternName(const CString& name);
  void OnPatternNameEdited();
  void OnPatternNameSelected();
  void EnablePointList();
  CEditListCtrl* PointList() const { return m_pList.get(); }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnHelp() override;
  const char* HelpTopic() const override { return m_row.helpTopic; }

 private:
  void SendDepthToPages(double depth, CWnd* sender);
  int TotalDepthId() const;
  const DrillPluginRow& m_row;
  CDrillWorker* m_pWorker;
  std::unique_ptr<CEditListCtrl> m_pList;
};

}  // namespace tessaly_plugin
