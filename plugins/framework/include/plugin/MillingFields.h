// The fields the milling plug-ins' dialogs share: the finish-pass and tool
// checks, the levels, the pass count, the finishing allowances, the tool's
// sizes and number, and its speeds and feeds. Each dialog places them in
// two columns of its own and exchanges them in one order.
#pragma once

#include <vector>

#include "core/DialogItems.h"
#include "core/Types.h"
#include "gui/Wnd.h"

class CDataExchange;

namespace tessaly_plugin {

struct MillingValues {
  int finishPass = 0, reverseFinish = 0, ignoreCutDepth = 1, useExistingTool = 0;
  double workSurface = 0, depth = 0, rplane = 0;
  int passes = 1;
  double xyAllowance = 0, zAllowance = 0, toolCutLength = 0, toolDiameter = 0, toolLength = 0;
  int toolNumber = 0;
  double spindleSpeed = 0, feed = 0, zFeed = 0;
};

// Where the two columns go: rows from top, a label and an edit field in
// each column (the pass count's edit leaves room for its up-down control).
struct MillingFieldsLayout {
  int top, rowHeight;
  int labelX, labelWidth, editX, editWidth;
  int label2X, label2Width, edit2X, edit2Width;
};

// The labels, edit fields and the pass count's up-down (1038) of the
// levels, allowances, tool number, speeds and feeds; label ids from
// *label on. A right-hand label too narrow for its line takes two.
void AddMillingFieldItems(std::vector<DlgItemTemplate>& items, int& label, const MillingFieldsLayout& layout);
// The checks 1006 to 1009.
void ExchangeMillingChecks(CDataExchange* pDX, MillingValues& values);
// The numbers in order 1024, 1025, 1026, 1027, 1011 to 1019, each range
// checked right after it; the pass count must fit the program's short.
void ExchangeMillingFields(CDataExchange* pDX, MillingValues& values);
// A step of the pass count's up-down (WM_NOTIFY): 1 to 50.
LRESULT OnPassesSpin(CDialogItems& items, LPARAM lParam);
// The re-format kind of a shared field on focus loss; -1 for none.
int MillingFieldReformatKind(int id);

}  // namespace tessaly_plugin
