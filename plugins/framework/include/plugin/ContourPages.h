// The two wizard pages of the contour plug-ins: the main page (shape,
// levels, passes, offset side and direction, tool, speeds and feeds, finish
// options) and the lead-in / lead-out options page. The pages only edit
// their members; the plug-in's worker fills them before the wizard and
// reads them after OK.
//
// The pages are alike in every contour plug-in but for the plug-in's page
// description: caption, help topic, and the shape and tool fields that sit
// unlabelled on its picture (ContourShapeField rows, placed by the picture
// generator beside their dimension marks). A page leaves out the fields the
// plug-in does not have.
#pragma once

#include <span>

#include "core/CString.h"
#include "plugin/MillingFields.h"
#include "plugin/Wizard.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum : UINT {
  IDD_CONTOUR_MAIN = 131,
  IDD_CONTOUR_OPTIONS = 132,
  IDB_LEADIN_FIRST = 133,   // lead-in kinds 1 to 5: 133 to 137
  IDB_LEADOUT_FIRST = 138,  // lead-out kinds 1 to 5: 138 to 142
  IDB_CONTOUR_MAIN = 143,
  IDB_CONTOUR_OPTIONS = 144,
  IDS_LEADIN_DISTANCE = 17024,
  IDS_LEADIN_WIDTH = 17025,
  IDS_LEADIN_RADIUS = 17026,
  IDS_LEADOUT_DISTANCE = 17027,
  IDS_LEADOUT_WIDTH = 17028,
  IDS_LEADOUT_RADIUS = 17029,
};

// The texts of the contour pages' checks.
#define TESSALY_CONTOUR_PAGE_TEXTS                                                                      \
  "17024 \"Lead-in distance must be greater than zero\"\n"                                              \
  "17025 \"Lead-in width must be greater than zero\"\n"                                                 \
  "17026 \"Lead-in radius must be greater than zero and less than the lead-in width, and less than "   \
  "the lead-in distance\"\n"                                                                            \
  "17027 \"Lead-out distance must be greater than zero\"\n"                                             \
  "17028 \"Lead-out width must be greater than zero\"\n"                                                \
  "17029 \"Lead-out radius must be greater than zero and less than the lead-out width, and less than " \
  "the lead-out distance\"\n"

// The options panel and the lead pictures every contour plug-in but the
// ellipse carries under the usual ids, files beside the modules.
#define TESSALY_CONTOUR_LEAD_RESOURCES                                                                 \
  {kResourceBitmap, 133, "Rimway133.png"}, {kResourceBitmap, 134, "Rimway134.png"},                   \
      {kResourceBitmap, 135, "Rimway135.png"}, {kResourceBitmap, 136, "Rimway136.png"},               \
      {kResourceBitmap, 137, "Rimway137.png"}, {kResourceBitmap, 138, "Rimway138.png"},               \
      {kResourceBitmap, 139, "Rimway139.png"}, {kResourceBitmap, 140, "Rimway140.png"},               \
      {kResourceBitmap, 141, "Rimway141.png"}, {kResourceBitmap, 142, "Rimway142.png"},               \
      {kResourceBitmap, 144, "Rimway144.png"}

// A field of the main page that has no label of its own: its place on the
// page picture; a few carry a label all the same.
struct ContourShapeField {
  const char* plugin;
  int id;
  int x, y, cx, cy;
  const char* label;
};

// A plug-in whose pages number their controls and pictures otherwise: its
// own id for each of the pages' usual control ids (0: the page has no such
// control) and its picture ids.
struct ContourPageIds {
  std::span<const ControlIdPair> mainControls;
  std::span<const ControlIdPair> optionsControls;
  UINT mainBitmap, optionsBitmap;
  UINT leadIn[5], leadOut[5];  // by kind 1 to 5
};
struct ContourPageInfo {
  const char* caption;
  const char* helpTopic;
  const char* optionsHelpTopic;
  std::span<const ContourShapeField> fields;  // this plug-in's rows only
  const ContourPageIds* ids = nullptr;        // null: the usual ids
  // A free-shape page: the contour is one of the document's, named in a
  // combo box (1054) with the "Edytuj kontur" button (1004) beside it.
  CWorkerClass* worker = nullptr;
};

enum : int { IDC_CONTOUR_NAME = 1054, IDC_EDIT_CONTOUR = 1004 };

// The combo box of a free-shape page emptied and filled with the
// document's contours; the entry beginning with the name is selected
// (letter case ignored; none, or no name: the field stays empty).
void ShowContourNames(CWorkerClass& worker, CDialogItems& items, const CString& name,
                      int comboId = IDC_CONTOUR_NAME);
// "Edytuj kontur": the page's fields saved (a failed check is shown and
// ends it), the program's editor on the name they give, then the names
// shown again.
void EditContourOfPage(CDialog& page, CWorkerClass& worker, const CString& name);

// The main page's values (parameters 0 to 24 of the rectangles).
struct ContourMainValues : MillingValues {
  double shapeA = 0, shapeB = 0, refX = 0, refY = 0, angle = 0, cornerRadius = 0;
  int offsetSide = 1;  // -1 inside, 0 none, 1 outside
  int direction = 1;   // 1 climb, -1 conventional
};

// The options page's values (parameters 25 to 32).
struct ContourLeadValues {
  double inDistance = 0, inWidth = 0, inRadius = 0;
  double outDistance = 0, outWidth = 0, outRadius = 0;
  int inKind = -1, outKind = -1;  // 1 to 5
};

// The pocket dialog's form of the main page: its template id, and the
// swathe field with its label in place of the offset side.
struct SwatheField {
  UINT templateId;
  int id;
  const char* label;
};
// The main page's template (the pocket dialog's with a swathe field).
DlgTemplate ContourMainTemplate(const ContourPageInfo& info, const SwatheField* swathe = nullptr);
// The main page's check boxes and number fields (those the page has)
// exchanged with their kinds and range checks; a pass count beyond what
// the program's short holds is refused.
void ExchangeMainFields(CDataExchange* pDX, CDialogItems& items, ContourMainValues& values,
                        std::span<const ControlIdPair> ids = {});
// The re-format kind of a main-page field on focus loss, -1 for none.
int MainFieldReformat(int usualId);

// The first failing lead check: its message (17024 to 17029) and the field
// that takes the focus; 0 when the leads pass.
UINT CheckLeads(const ContourLeadValues& leads, int* focusId);
// The picture of a lead kind (1 to 5), 0 for another kind.
UINT GetLeadBitmapId(int kind, bool leadOut, const ContourPageIds* ids = nullptr);

class CContourDlg : public CSkinDialogPage {
 public:
  explicit CContourDlg(const ContourPageInfo& info, CWnd* pParent = nullptr);
  ContourMainValues m_values;
  CString m_strContour;  // a free-shape page's contour name

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const char* HelpTopic() const override { return m_info.helpTopic; }

 private:
  void CheckRadios();
  int Own(int id) const;
  ContourPageInfo m_info;
};

// The main page and the options page run by a wizard on the values (and a
// free-shape page's contour name); on IDOK they are copied back.
int RunContourPages(const ContourPageInfo& info, ContourMainValues& main, ContourLeadValues& leads,
                    CString* contour = nullptr);

class CContourOptionsDlg : public CSkinDialogPage {
 public:
  explicit CContourOptionsDlg(const ContourPageInfo& info, CWnd* pParent = nullptr);
  ContourLeadValues m_values;

  // Checks the radio buttons of the two kinds and enables the fields each
  // kind uses: the distance for kinds 2 to 5, width and radius for kind 5.
  void UpdateControls();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  const char* HelpTopic() const override { return m_info.optionsHelpTopic; }

 private:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void SetKind(int& member, int kind, int pictureId);
  int Own(int id) const;
  ContourPageInfo m_info;
};

}  // namespace tessaly_plugin
