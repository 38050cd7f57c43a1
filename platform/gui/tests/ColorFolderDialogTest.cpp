// The colour dialog (initial colour, the caller's custom colours shown and
// written back only on OK) and the folder browser (title, initial folder,
// a typed folder that does not exist refused), through the platform dialogs
// and through an installed chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "GuiTestSupport.h"
#include "core/MessageService.h"
#include "gui/ColorDialog.h"
#include "gui/FolderDialog.h"

namespace {

// Plays the user against modal dialogs. OnModal queues an action with a zero-delay timer before
// DoModal is called; the timer fires inside the dialog's own event loop, finds the active modal
// widget, checks its type and hands it to the action, which must close the dialog or DoModal never
// returns. What the action saw is kept in locals and compared after DoModal. The installed-chooser
// tests skip the platform dialog: the chooser is static state shared by later dialogs, so those
// tests set it back to nullptr at their end.
template <class Dialog>
void OnModal(std::function<void(Dialog&)> action) {
  // The action is captured by value, since OnModal has returned long before the timer fires.
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
  });
}

// Sixteen colours that differ in each slot, so a shifted or swapped slot shows up: slot 5 is
// RGB(50, 205, 5) and slot 15 is RGB(150, 105, 15), within byte range.
struct CustomColours {
  COLORREF values[16];
  CustomColours() {
    for (int i = 0; i < 16; ++i) values[i] = RGB(i * 10, 255 - i * 10, i);
  }
};

TEST(ColorDialogTest, PlatformDialogShowsTheCallersCustomColoursAndWritesThemBackOnOk) {
  CustomColours custom;
  CColorDialog dialog(RGB(10, 20, 30));
  dialog.m_cc.lpCustColors = custom.values;
  QColor shownInitial;
  QColor shownCustom5;
  OnModal<QColorDialog>([&](QColorDialog& d) {
    shownInitial = d.currentColor();
    // Qt keeps the custom colours in one static table rather than in the dialog, hence the static
    // calls here and on the next line.
    shownCustom5 = QColorDialog::customColor(5);
    QColorDialog::setCustomColor(2, QColor(1, 2, 3));
    d.setCurrentColor(QColor(200, 100, 50));
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownInitial, QColor(10, 20, 30));
  EXPECT_EQ(shownCustom5, QColor(50, 205, 5));
  EXPECT_EQ(dialog.GetColor(), RGB(200, 100, 50));
  // Slot 2 was edited in the dialog and comes back; slot 5 was left alone and must return with its
  // old value.
  EXPECT_EQ(custom.values[2], RGB(1, 2, 3));
  EXPECT_EQ(custom.values[5], RGB(50, 205, 5));
}

TEST(ColorDialogTest, CancelChangesNeitherTheColourNorTheCustomColours) {
  CustomColours custom;
  // A second object built by the same formula serves as the untouched copy for comparing the
  // sixteen slots.
  const CustomColours before;
  CColorDialog dialog(RGB(10, 20, 30));
  dialog.m_cc.lpCustColors = custom.values;
  OnModal<QColorDialog>([](QColorDialog& d) {
    // This changes Qt's shared table at once, before the dialog is rejected, so the caller's array
    // stays as it was only if the copy back depends on OK.
    QColorDialog::setCustomColor(0, QColor(9, 9, 9));
    d.setCurrentColor(QColor(1, 1, 1));
    d.reject();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
  EXPECT_TRUE(std::equal(custom.values, custom.values + 16, before.values));
}

TEST(ColorDialogTest, InstalledChooserAnswersInPlaceOfTheDialog) {
  CustomColours custom;
  // The chooser gets the colour by reference and the caller's own array; returning true makes
  // DoModal answer IDOK, false IDCANCEL.
  CColorDialog::SetChooser([](COLORREF& colour, COLORREF* customColors) {
    if (colour != RGB(1, 2, 3)) return false;
    customColors[15] = RGB(7, 7, 7);
    colour = RGB(4, 5, 6);
    return true;
  });
  CColorDialog accepted(RGB(1, 2, 3), CC_FULLOPEN);
  accepted.m_cc.lpCustColors = custom.values;
  EXPECT_EQ(accepted.DoModal(), IDOK);
  EXPECT_EQ(accepted.GetColor(), RGB(4, 5, 6));
  EXPECT_EQ(custom.values[15], RGB(7, 7, 7));

  CColorDialog refused(RGB(9, 9, 9));
  refused.m_cc.lpCustColors = custom.values;
  // Clears the 7, 7, 7 left by the accepted run, so a write during the refused run would be
  // noticed.
  custom.values[15] = 0;
  EXPECT_EQ(refused.DoModal(), IDCANCEL);
  EXPECT_EQ(refused.GetColor(), RGB(9, 9, 9));
  EXPECT_EQ(custom.values[15], 0u);
  CColorDialog::SetChooser(nullptr);
}

TEST(FolderDialogTest, PlatformBrowserStartsAtTheInitialFolderWithTheTitleAndGivesTheChosenOne) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath("a/b"));
  const QString start = root.path() + "/a";
  CFolderDialog dialog("Wybierz folder", start.toUtf8().constData());
  QString title;
  QString shownFolder;
  OnModal<QFileDialog>([&](QFileDialog& d) {
    title = d.windowTitle();
    shownFolder = d.directory().absolutePath();
    d.findChild<QLineEdit*>()->setText(start + "/b");
    // accept() is protected in QFileDialog but public in QDialog; the cast makes it callable, and
    // the virtual call still runs the file dialog's own version with its check of the typed path.
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(title, "Wybierz folder");
  EXPECT_EQ(shownFolder, QDir(start).absolutePath());
  EXPECT_EQ(CString(dialog.GetFolderPath()), CString((start + "/b").toUtf8().constData()));
}

TEST(FolderDialogTest, TypedFolderThatDoesNotExistIsRefusedWithTheTextAndCancelKeepsTheInitialFolder) {
  QTemporaryDir root;
  CHeadlessMessageService messages;
  CScopedMessageService scoped(messages);
  CFolderDialog dialog("Foldery", root.path().toUtf8().constData());
  dialog.SetNotFoundMessage("Folder does not exist");
  bool stillOpen = false;
  OnModal<QFileDialog>([&](QFileDialog& d) {
    // This folder was never made under root, so accepting it must be refused.
    d.findChild<QLineEdit*>()->setText(root.path() + "/brak");
    static_cast<QDialog&>(d).accept();
    // Read straight after accept(): a refused folder leaves the dialog visible. The reject() that
    // follows is what lets DoModal return.
    stillOpen = d.isVisible();
    d.reject();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, CString("Folder does not exist"));
  EXPECT_EQ(dialog.GetFolderPath(), CString(root.path().toUtf8().constData()));
}

TEST(FolderDialogTest, InstalledChooserGetsTitleAndFolderAndAnEmptyAnswerIsACancel) {
  CFolderDialog::SetChooser([](const CString& title, CString& folder) {
    if (title != "Tytuł") return false;
    // Answers true either way, but gives a folder just for "/start"; with "/inny" the folder comes
    // back empty, which must count as a cancel and keep the initial one.
    folder = folder == "/start" ? CString("/wybrany") : CString();
    return true;
  });
  CFolderDialog chosen("Tytuł", "/start");
  EXPECT_EQ(chosen.DoModal(), IDOK);
  EXPECT_EQ(chosen.GetFolderPath(), CString("/wybrany"));
  CFolderDialog empty("Tytuł", "/inny");
  EXPECT_EQ(empty.DoModal(), IDCANCEL);
  EXPECT_EQ(empty.GetFolderPath(), CString("/inny"));
  CFolderDialog::SetChooser(nullptr);
}

}  // namespace
