// The engraving plug-in's worker: its parameters in the host's macro
// command (parameter 1 a word of packed flags, the others reals, texts and
// the tool number, stored without a version and without the execute flag),
// the end mill it defines and the tool selection and engraving command it
// routes.
#pragma once

#include <vector>

#include "core/CString.h"
#include "plugin/Worker.h"

namespace tessaly_engraving {

enum : UINT {
  IDS_ENGRAVE_HELP_MISSING = 17033,
  IDS_ENGRAVE_DIAMETER_ZERO = 17034,
  IDS_ENGRAVE_CIRCLE_TOO_SMALL = 17035,
  IDS_ENGRAVE_TOOL_ZERO = 17036,
  IDS_ENGRAVE_FIRST_TAB = 17053,
};

// The engraving's values; lengths in millimetres, angles in degrees.
struct EngraveParams {
  BOOL bTraverseAtRplane = FALSE;
  BOOL bSimpleFonts = FALSE;
  BOOL bItalicText = FALSE;
  BOOL bMirrorText = FALSE;
  BOOL bInsideGlyph = FALSE;
  BOOL bAreaClearGlyph = FALSE;
  BOOL bVertical = FALSE;
  BOOL bSelectOnly = FALSE;
  BOOL bCoolant = TRUE;
  int nJustify = 0;   // 0 left, 1 centre, 2 right
  int nBaseLine = 0;  // a row of the base-line table
  double dWorkSurface = 0, dRplane = 0, dDepth = 0, dTextHeight = 0, dTextWidth = 0;
  CString strFont;
  double dAngle = 0, dDiameter = 0, dStartAngle = 0;
  CString strContour;
  double dXposition = 0, dYposition = 0;
  CString strText;
  int nTool = 0;
  double dTipLength = 0, dToolLength = 0, dToolDiameter = 0, dSpindle = 0, dFeed = 0, dZfeed = 0;
};

// Parameter 1: the nine flags in bits 0 to 8 (each 0 or 1), the
// justification in bits 16 to 23 and the base line in bits 24 to 31.
int PackEngraveFlags(const EngraveParams& p);
void UnpackEngraveFlags(int word, EngraveParams& p);

// What a base line sets on the engraving command; -1 leaves the property as
// the host's fresh command holds it, and a vertical flag of -1 takes the
// "Wyrównanie w pionie" check box.
struct BaseLineRow {
  int radioId;
  const char* text;
  int usePCD;
  int useContour;
  short offset;
  int vertical;
};
// The row of a stored base line, null for a value outside the table.
const BaseLineRow* BaseLine(int baseLine);
const std::vector<BaseLineRow>& BaseLines();

// The check of a circle base line against the text on the main dialog: 0
// when it passes, else the message (17034 no diameter, 17035 the circle too
// small for the text's height or width).
UINT CheckBaseCircle(int baseLine, double diameter, double textHeight, double textWidth);

class CEngraveWorker : public tessaly_plugin::CWorkerClass {
 public:
  CEngraveWorker(int callKind, int storedVersion);

  int Create() override;
  int Edit() override;
  int Execute() override;
  int RouteCommands() override;
  int DefineTools();

  // The host's font folder and the document's contour names for the dialog.
  CString FontFolder();
  void FillContourCombo(CDialogItems& items, int comboId);

  EngraveParams m_params;

 protected:
  BOOL StoresVersion() const override { return FALSE; }
  std::vector<tessaly_plugin::ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;

 private:
  // Parameter 1 packed before a store and unpacked after a read.
  int Exchange(BOOL store);
  int m_nFlags = 0;
};

}  // namespace tessaly_engraving

namespace tessaly_engraving {

// The host's engraving command: properties put by their positions.
class COmbrixOleEngraveDriver : public tessaly_plugin::CHostDriver {
 public:
  enum : DISPID {
    kbUsePCD = 1, kbItalic = 2, kbMirror = 3, knJustify = 4, kdXposition = 5, kdYposition = 6, kdDiameter = 7,
    kdStartAngle = 8, kdRplane = 9, kdZsurf = 10, kdDepth = 11, kdTextHeight = 12, kdTextWidth = 13, kdAngle = 14,
    kstrText = 15, kstrFont = 16, knOffset = 17, kbUseContour = 18, kbVertical = 19, kstrContourName = 20,
    kbUseTTF = 21, kbEngraveInsideGlyph = 22, kbAreaClearGlyph = 23, kbTraverseAtRplane = 24, knCharset = 25
  };
  static const std::span<const tessaly_plugin::DriverMember> kMembers;
  using CHostDriver::CHostDriver;
};

}  // namespace tessaly_engraving
