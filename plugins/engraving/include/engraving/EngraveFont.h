// The engraving dialog's fonts: the suite's stroke fonts (CTessalyChar,
// CTessalyFont, compiled into this module in the plug-ins' namespace from
// the stroke-font library's own source, with the preview's DrawText), the
// TrueType families of the system (CEnumFontFamily) and the ".strk" files
// of the user's font folder.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "quadrel/TessalyFont.h"

class CDC;
class CDialogItems;

namespace tessaly_plugin {

// The TrueType font type of a family.
inline constexpr DWORD kTrueTypeFontType = 4;

class CEnumFontFamily {
 public:
  CEnumFontFamily();
  ~CEnumFontFamily();
  CEnumFontFamily(const CEnumFontFamily&) = delete;
  CEnumFontFamily& operator=(const CEnumFontFamily&) = delete;

  // Adds the families of the character set (limited to the face when one
  // is given) whose type meets the mask to the combo box, each name once.
  // The device context is not needed and may be null.
  void FillComboBox(CDC* pDC, CDialogItems& items, int comboId, BYTE charset, const char* face, DWORD typeMask);
  // The enumeration's report of one family: forwards to AddFamily of the
  // object; 0 when there is none.
  static int FontFamilyCallback(const char* faceName, DWORD fontType, CEnumFontFamily* object);
  // Adds the name unless the combo box holds exactly that name already;
  // always 1 (the enumeration goes on).
  int AddFamily(const char* faceName, DWORD fontType);

 private:
  CDialogItems* m_pItems = nullptr;
  int m_nCombo = 0;
  DWORD m_nTypeMask = 0;
};

// The names (with extension, without folder) of the files of the folder
// that match "*.strk" and are neither hidden nor folders, sorted with the
// letter case ignored. The process's current folder is not changed; an
// empty or missing folder gives none.
std::vector<CString> ListStrokeFontFiles(const char* folder);
// Adds them to the combo box; the number added.
int ListFontFiles(CDialogItems& items, int comboId, const char* folder);

// The preview of a stroke font: the font file folder/name loaded into a new
// font (the result is not checked), the sample drawn into the rectangle at
// 0.8 of its height, black, aligned by the justification (0 left, 1
// centre, 2 right).
void DrawStrokePreview(CDC* pDC, const RECT& inner, const char* folder, const char* fontName, int justify,
                       BOOL bold, BOOL italic);

// The sample text of the preview.
inline constexpr const char* kPreviewSample = "<Example>";

}  // namespace tessaly_plugin
