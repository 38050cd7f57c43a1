// The CAM dialogs' templates shown as windows: every push button, check box
// and radio button shows its whole text, on one line, or on the lines its
// height holds where the control wraps (a BS_MULTILINE push button, a
// check box or radio button).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <string>
#include <vector>

#include "forms/CamFormsInternal.h"
#include "forms/GeometryForms.h"
#include "forms/JobFormsInternal.h"
#include "forms/RepeatForms.h"
#include "gui/Dialog.h"

namespace {

// The texts of the dialog's buttons that do not fit them, as
// "id: text" lines.
std::vector<std::string> CutButtonTexts(const DlgTemplate& t) {
  std::vector<std::string> cut;
  CDialog dlg;
  dlg.SetTemplate(t);
  if (!dlg.Create(t.id, nullptr)) return {"not made"};
  dlg.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  for (const DlgItemTemplate& item : t.items) {
    CWnd* control = dlg.GetDlgItem(static_cast<int>(item.id));
    auto* button = control ? qobject_cast<QAbstractButton*>(control->GetSafeHwnd()) : nullptr;
    if (!button || item.text.IsEmpty() || (item.style & 0x000F) == BS_OWNERDRAW || (item.style & BS_BITMAP)) continue;
    QStyleOptionButton option;
    option.initFrom(button);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const QFontMetrics metrics(button->font());
    // A mark without room for any text: a label beside it shows the text.
    if (contents != QStyle::SE_PushButtonContents && room.width() < 4 * metrics.averageCharWidth()) continue;
    const bool wraps = contents != QStyle::SE_PushButtonContents || (item.style & BS_MULTILINE);
    const QString text = QString::fromUtf8(item.text.GetString()).remove(QLatin1Char('&'));
    const QRect needed =
        wraps ? metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text) : metrics.boundingRect(text);
    if (needed.width() > room.width() || needed.height() > button->height())
      cut.push_back(std::to_string(item.id) + ": " + item.text.GetString());
  }
  dlg.DestroyWindow();
  return cut;
}

}  // namespace

TEST(TemplateFitTest, ButtonTextsFitTheirControls) {
  const std::vector<std::vector<DlgTemplate>> sets = {camforms::Templates(),  camforms::ToolTemplates(),
                                                      jobforms::JobTemplates(), GeometryTemplates(),
                                                      WorkGroupTemplates(),     RepeatTemplates()};
  for (const std::vector<DlgTemplate>& templates : sets) {
    EXPECT_FALSE(templates.empty());
    for (const DlgTemplate& t : templates)
      EXPECT_EQ(CutButtonTexts(t), std::vector<std::string>{}) << "dialog " << t.id << " " << t.name.GetString();
  }
}
