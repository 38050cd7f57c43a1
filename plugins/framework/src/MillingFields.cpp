#include "plugin/MillingFields.h"

#include <climits>

#include "core/DataExchange.h"
#include "gui/CommonControls.h"
#include "plugin/NumberFields.h"
#include "plugin/PluginDialog.h"

namespace tessaly_plugin {

namespace {

constexpr int kSpinPasses = 1038;

// The numbers in exchange order, with their kind of value, the range
// checked on save (min > max: none) and the re-format kind on focus loss
// (-1: none).
enum class Value { Length, Integer, Spindle, FeedPerMin };
struct Field {
  int id;
  Value value;
  double MillingValues::*real;
  int MillingValues::*whole;
  double minVal, maxVal;
  int reformat;
};
constexpr double kNoRange = -1.0;
using V = MillingValues;
const Field kFields[] = {
    {1024, Value::Length, &V::workSurface, nullptr, 0, kNoRange, 0},
    {1025, Value::Length, &V::depth, nullptr, 0, kNoRange, 0},
    {1026, Value::Integer, nullptr, &V::passes, 0, kNoRange, -1},
    {1027, Value::Length, &V::xyAllowance, nullptr, 0, kNoRange, 0},
    {1011, Value::Length, &V::zAllowance, nullptr, 0, kNoRange, 0},
    {1012, Value::Length, &V::toolCutLength, nullptr, 0, kNoRange, 0},
    {1013, Value::Length, &V::toolDiameter, nullptr, 0, kNoRange, 0},
    {1014, Value::Length, &V::toolLength, nullptr, 0, kNoRange, 0},
    {1015, Value::Integer, nullptr, &V::toolNumber, 0, kNoRange, -1},
    {1016, Value::Spindle, &V::spindleSpeed, nullptr, 0, kNoRange, 6},
    {1017, Value::FeedPerMin, &V::feed, nullptr, 0, 99999, 4},
    {1018, Value::FeedPerMin, &V::zFeed, nullptr, 0, 9999, -1},
    {1019, Value::Length, &V::rplane, nullptr, 0, 99, -1},
};

}  // namespace

int MapControlId(std::span<const ControlIdPair> pairs, int id, bool reverse) {
  for (const ControlIdPair& p : pairs)
    if ((reverse ? p.own : p.usual) == id) return reverse ? p.usual : p.own;
  return id;
}

void AddMillingFieldItems(std::vector<DlgItemTemplate>& items, int& label, const MillingFieldsLayout& l,
                          std::span<const ControlIdPair> ids) {
  const auto add = [&items, ids](DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy) {
    if (const int own = MapControlId(ids, id)) items.push_back(DlgItem(kind, own, text, x, y, cx, cy));
  };
  struct Row {
    int id;
    const char* text;
  };
  const Row left[] = {{1024, "Płaszczyzna robocza"}, {1025, "Głębokość całkowita"}, {1026, "Liczba przejść"},
                      {1027, "Naddatek XY"}, {1011, "Naddatek Z"}};
  const Row right[] = {{1015, "Numer narzędzia"}, {1016, "Obroty wrzeciona"}, {1017, "Posuw"},
                       {1018, "Posuw oś Z"}, {1019, "Płaszczyzna zmiany posuwu"}};
  for (int i = 0; i < 5; ++i) {
    const int y = l.top + l.rowHeight * i;
    const bool spin = left[i].id == 1026;
    add(DlgItemKind::Static, label++, left[i].text, l.labelX, y + 2, l.labelWidth, 20);
    add(DlgItemKind::Edit, left[i].id, "", l.editX, y, l.editWidth - (spin ? 20 : 0), 22);
    if (spin) add(DlgItemKind::Spin, kSpinPasses, "", l.editX + l.editWidth - 20, y, 20, 22);
    const bool twoLines = right[i].id == 1019 && l.label2Width < 180;
    add(DlgItemKind::Static, label++, right[i].text, l.label2X, twoLines ? y - 5 : y + 2, l.label2Width,
        twoLines ? 34 : 20);
    add(DlgItemKind::Edit, right[i].id, "", l.edit2X, y, l.edit2Width, 22);
  }
}

void ExchangeMillingChecks(CDataExchange* pDX, MillingValues& v, std::span<const ControlIdPair> ids) {
  DDX_Check(pDX, MapControlId(ids, 1006), v.finishPass);
  DDX_Check(pDX, MapControlId(ids, 1007), v.reverseFinish);
  DDX_Check(pDX, MapControlId(ids, 1008), v.ignoreCutDepth);
  DDX_Check(pDX, MapControlId(ids, 1009), v.useExistingTool);
}

void ExchangeMillingFields(CDataExchange* pDX, MillingValues& v, std::span<const ControlIdPair> ids) {
  for (const Field& f : kFields) {
    const int id = MapControlId(ids, f.id);
    if (!id) continue;
    if (f.value == Value::Integer) {
      DDX_Text(pDX, id, v.*f.whole);
      // The program keeps a pass count in a short.
      if (f.id == 1026) DDV_MinMaxInt(pDX, v.*f.whole, SHRT_MIN, SHRT_MAX);
      continue;
    }
    double* value = &(v.*f.real);
    switch (f.value) {
      case Value::Spindle: DDX_SpindleSpeed(pDX, id, value); break;
      case Value::FeedPerMin: DDX_FeedPerMin(pDX, id, value); break;
      default: DDX_Length(pDX, id, value); break;
    }
    if (f.maxVal >= f.minVal) {
      if (f.value == Value::FeedPerMin) DDV_MinMaxFeedPerMin(pDX, value, f.minVal, f.maxVal);
      else DDV_MinMaxLength(pDX, value, f.minVal, f.maxVal);
    }
  }
}

LRESULT OnPassesSpin(CDialogItems& items, LPARAM lParam, std::span<const ControlIdPair> ids) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && static_cast<int>(hdr->idFrom) == MapControlId(ids, kSpinPasses) && hdr->code == UDN_DELTAPOS)
    SpinEditValue(items, MapControlId(ids, 1026), reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta, 1, 50);
  return 0;
}

int MillingFieldReformatKind(int id) {
  for (const Field& f : kFields)
    if (f.id == id) return f.reformat;
  return -1;
}

}  // namespace tessaly_plugin
