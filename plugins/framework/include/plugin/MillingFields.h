// The fields the milling plug-ins' dialogs share: the finish-pass and tool
// checks, the levels, the pass count, the finishing allowances, the tool's
// sizes and number, and its speeds and feeds. Each dialog places them in
// two columns of its own and exchanges them in one order.
#pragma once

#include <span>
#include <vector>

#include "core/DialogItems.h"
#include "core/Types.h"
#include "gui/Wnd.h"

class CDataExchange;

namespace tessaly_plugin {

// A dialog that numbers its controls otherwise: its own id for each usual
// control id (0: the dialog has no such control).
struct ControlIdPair {
  int usual;
  int own;
};
// The own id of a usual one, or the usual one back (reverse: the other
// way round); a control the table does not name keeps its id.
int MapControlId(std::span<const ControlIdPair> pairs, int id, bool reverse = false);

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
// *label on. A right-hand label too narrow for its line takes two. The
// controls take the dialog's own ids (ids), and one it has not is left out.
void AddMillingFieldItems(std::vector<DlgItemTemplate>& items, int& label, const MillingFieldsLayout& layout,
                          std::span<const ControlIdPair> ids = {});
// The checks 1006 to 1009.
void ExchangeMillingChecks(CDataExchange* pDX, MillingValues& values, std::span<const ControlIdPair> ids = {});
// The numbers in order 1024, 1025, 1026, 1027, 1011 to 1019, each range
// checked right after it; the pass count must fit the program's short.
void ExchangeMillingFields(CDataExchange* pDX, MillingValues& values, std::span<const ControlIdPair> ids = {});
// A step of the pass count's up-down (WM_NOTIFY): 1 to 50.
LRESULT OnPassesSpin(CDialogItems& items, LPARAM lParam, std::span<const ControlIdPair> ids = {});
// The re-format kind of a shared field (by its usual id) on focus loss;
// -1 for none.
int MillingFieldReformatKind(int id);

}  // namespace tessaly_plugin
