// CEngraveDlg: the logic of the engraving dialog "Grawerowanie" (template
// 224) over the engraving operations' fields. The dialog lists either the
// program's stroke fonts (the ".strk" files of the user's "Fonts" folder)
// or the system's TrueType families, previews the chosen font, and places
// the text along a line, on an arc or along a named contour.
//
// The TrueType families come from a lister the window installs (the GUI
// library's CEnumFontFamily); without one, from the process's font-family
// source (norvat/FontFamilies.h), so that the form runs headless on a
// fixed list.
#pragma once

#include <functional>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"
#include "forms/NcForm.h"
#include "operations/Engrave.h"

enum : UINT {
  IDS_ENGRAVE_NO_FONT = 33745,       // "No font is selected."
  IDS_ENGRAVE_NEGATIVE_SIZE = 33633, // "Height and / or Width cannot be negative."
  IDS_ENGRAVE_ZERO_SIZE = 33634,     // "Height and Width cannot both be zero."
  IDS_ENGRAVE_NO_CONTOUR = 33497,    // "A valid Contour name must be entered."
};

class CEngraveDlg : public CNcForm {
 public:
  // Placement modes.
  enum : int { kLine = 0, kArc = 1, kContour = 2 };
  // The edit fields the placement makes read-only or editable.
  static constexpr int kPlacementFields[] = {1042, 1053, 1054, 1055, 1060, 1045};

  // Fills the combo box with the TrueType families of the character set,
  // each once, inserted at the top.
  using FontLister = std::function<void(BYTE charset)>;

  CEngraveDlg(CDialogItems& items, CEngraveDlgFields& f, CNcDocument* pDoc);

  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;

  // Paints the preview button (1016) over its area on the context. The
  // name shown is rewritten with its first letter upper case and the rest
  // lower case, and that is the name the dialog keeps.
  void DrawPreview(CDC& dc, const RECT& item);

  void SetFontLister(FontLister lister) { m_lister = std::move(lister); }
  int GetMode() const { return m_f.placement == 1 || m_f.placement == 2 ? kArc : m_f.placement >= 3 ? kContour : kLine; }
  bool IsStrokeFonts() const { return m_f.simpleFont != 0; }
  const CString& GetTrueTypeName() const { return m_strTrueType; }
  const CString& GetStrokeName() const { return m_strStroke; }
  const LOGFONT& GetPreviewFont() const { return m_lfPreview; }

  // "times new roman" -> "Times new roman".
  static CString InitialCapital(const CString& name);

 private:
  // A click of the table's buttons; false for another control.
  bool OnClick(int id);
  void FillFontList();
  void ApplyStateRule();
  void SetPlacement(int placement);
  void OnCharset();
  void OnPick(int code);
  void CheckSavedFields(CDataExchange* pDX);
  void DrawTrueTypePreview(CDC& dc, const RECT& inner);
  void DrawStrokePreview(CDC& dc, const RECT& inner);

  CEngraveDlgFields& m_f;
  CString m_strTrueType;
  CString m_strStroke;
  LOGFONT m_lfPreview;
  FontLister m_lister;
};

// The engraving dialog's template, texts and form; once per process.
void RegisterEngraveForms();
