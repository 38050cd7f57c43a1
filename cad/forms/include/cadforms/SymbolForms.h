// The symbol dialogs of the drawing program without their windows: the
// symbol list, the symbol properties (defaults for new inserts or one
// insert), the rules of the three-page swap wizard, and what the drawing's
// commands do with their answers: the defaults, the replacement of one
// insert, deleting a definition and swapping two.
#pragma once

#include "cadforms/VelderForm.h"
#include "core/CString.h"
#include "core/Types.h"

class CVelderDoc;
class CVelderSymCall;
class CVelderSymbol;

namespace velder {

enum SymbolDialogId : UINT {
  IDD_SYMBOL_LIST = 236,
  IDD_SYMBOL_PROPERTIES = 328,
  IDD_SWAP_WIZARD1 = 324,
  IDD_SWAP_WIZARD2 = 325,
  IDD_SWAP_WIZARD3 = 326,
};

enum SymbolDialogString : UINT {
  kIdsNoSymbols = 34284,
  kIdsFirstSymbolMissing = 34375,
  kIdsSecondSymbolMissing = 34376,
  kIdsSymbolsEqual = 34377,
  kIdsDeleteSymbol = 35244,
  kIdsSwapBack = 35432,
  kIdsNoSymbolsInDrawing = 35433,
  kIdsSwap = 35434,
};

// Undo code of the change of one insert's parameters.
inline constexpr int kStepInsertProperties = 49;

// Drawing value and setting ids of the defaults for new inserts.
inline constexpr int kSettingSymbolMirror = 10;  // bit 1 x, bit 2 y
inline constexpr int kValueSymbolScale = 20;
inline constexpr int kValueSymbolAngle = 21;

// The symbol list (236): choose one definition by name.
class CSymbolListForm : public CVelderForm {
 public:
  enum : int { IDC_CHOSEN = 1078, IDC_LIST = 1320 };
  CSymbolListForm(CDialogItems& items, const CVelderDoc* doc, const char* preset)
      : CVelderForm(items), m_pDoc(doc), m_strName(preset ? preset : "") {}
  void OnInitDialog() override;
  // A double click on an item (-1: beside the items).
  void OnDoubleClick(int index);
  bool OnOK() override;
  const CVelderDoc* m_pDoc;
  CString m_strName;
};

// Symbol parameters as the properties dialog exchanges them.
struct SymbolProperties {
  CString name;
  double scale = 1.0;
  double angle = 0.0;  // degrees
  int mirrorX = 0;
  int mirrorY = 0;
  int applyInsert = 0;    // "Ustaw wybrany Symbol tak, jak te parametry"
  int applyDefaults = 0;  // "Ustaw parametry systemowe tak, jak wybrany Symbol"
};

// Symbol properties (328): mode 0 the drawing's defaults for new inserts,
// mode 1 one existing insert.
class CSymbolPropertiesForm : public CVelderForm {
 public:
  enum : int {
    IDC_NAME = 1347,
    IDC_SCALE = 1353,
    IDC_ANGLE = 1346,
    IDC_MIRROR_X = 1349,
    IDC_MIRROR_Y = 1350,
    IDC_APPLY_INSERT = 1066,
    IDC_APPLY_DEFAULTS = 1067,
  };
  static constexpr double kMinScale = 0.001;
  static constexpr double kMaxScale = 1000000.0;
  static constexpr double kMinAngle = -180.0;
  static constexpr double kMaxAngle = 360.0;

  CSymbolPropertiesForm(CDialogItems& items, const CVelderDoc* doc, int mode, const SymbolProperties& preset)
      : CVelderForm(items), m_pDoc(doc), m_nMode(mode), m_values(preset) {}
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitDialog() override;
  bool OnCommand(UINT id, UINT code) override;

  const CVelderDoc* m_pDoc;
  int m_nMode;
  SymbolProperties m_values;

 private:
  bool m_bReady = false;
};

// The definitions' names in list order into a list or combo.
void FillSymbolNames(CDialogItems& items, int nIDC, const CVelderDoc& doc);

// Swap wizard rules. Page 2's Next: 0 when the names may be swapped, else
// the message to show (34375, 34376, 34377).
UINT CheckSwapNames(const CString& first, const CString& second);
// Page 3's description.
CString SwapDescription(const CString& first, const CString& second, int bothWays);

// ---- The drawing's commands ---------------------------------------------------------
// The defaults for new inserts, the first definition made current when
// none is; false (after 34284) when the drawing has no definitions.
bool GetSymbolDefaults(CVelderDoc& doc, SymbolProperties& out);
// Stores the values as the defaults; a non-empty name makes that
// definition current. Marks the drawing modified.
void SetSymbolDefaults(CVelderDoc& doc, const SymbolProperties& values);
SymbolProperties GetInsertProperties(const CVelderSymCall& insert);
// The insert replaced by a copy of its own class (attributes and placement
// order kept) with the new scale, angle and mirror: the copy records the
// insert it replaces, the insert is hidden, one undo step (49) closes the
// change. The copy, or null when memory ran out (nothing changed).
CVelderSymCall* ReplaceInsert(CVelderDoc& doc, CVelderSymCall* insert, const SymbolProperties& values);
// Removes every insert of the definition, in the entity list and in the
// other definitions, then the definition itself; the number of inserts
// removed, -1 when there is no definition of that name.
int DeleteSymbolDefinition(CVelderDoc& doc, const char* name);
// Every insert of the entity list of first gets second; with bothWays those
// of second get first (each insert changed once). The inserts' stored
// names follow. The number changed.
int SwapSymbols(CVelderDoc& doc, const char* first, const char* second, int bothWays);

}  // namespace velder
