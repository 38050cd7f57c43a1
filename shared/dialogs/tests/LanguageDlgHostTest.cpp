// The language selection window: the list of the services library's
// languages, the answer on OK and on Cancel, and a language without files
// refused with the dialog kept open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <functional>

#include "core/MessageService.h"
#include "dialogs/LanguageDlgHost.h"
#include "gui/Dialog.h"
#include "services/Cv32Exports.h"

namespace {

CWnd* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    CWnd* wnd = CWnd::FromWidget(w);
    if (wnd && w->isVisible() && wnd->GetDlgItem(CLanguageDlg::IDC_LANGUAGE_COMBO)) return wnd;
  }
  return nullptr;
}

// Chooses a language and presses a button once the dialog is up.
void Choose(const char* language, UINT button, std::function<void(CWnd&)> after = {}) {
  QTimer::singleShot(0, [language, button, after] {
    CWnd* dlg = OpenDialog();
    ASSERT_NE(dlg, nullptr);
    auto* combo = qobject_cast<QComboBox*>(dlg->GetDlgItem(CLanguageDlg::IDC_LANGUAGE_COMBO)->GetSafeHwnd());
    EXPECT_GT(combo->count(), 40);
    combo->setCurrentIndex(combo->findText(language));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button), BN_CLICKED));
    if (after) after(*dlg);
  });
}

class LanguageDlgHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureWidgetApplication());
    InstallLanguageDlgHost();
    m_messages.SetEcho(nullptr);
  }
  void TearDown() override { SetLanguageDlgHost(nullptr); }

  CHeadlessMessageService m_messages;
  CScopedMessageService m_scope{m_messages};
};

TEST_F(LanguageDlgHostTest, EnglishIsAlwaysAcceptedAndCancelChangesNothing) {
  Choose("English", IDOK);
  EXPECT_EQ(Cv32_GetLanguageID(nullptr), 0x0409);
  Choose("English", IDCANCEL);
  EXPECT_EQ(Cv32_GetLanguageID(nullptr), 0xFFFF);
  EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(LanguageDlgHostTest, LanguageWithoutFilesIsRefusedAndTheDialogStaysOpen) {
  bool stayedOpen = false;
  Choose("Faeroese", IDOK, [&](CWnd& dlg) {
    stayedOpen = dlg.IsWindowVisible();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  });
  EXPECT_EQ(Cv32_GetLanguageID(nullptr), 0xFFFF);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(m_messages.Calls().size(), 1u);
  EXPECT_NE(m_messages.Calls()[0].text.Find("Faeroese"), -1);
}

}  // namespace
