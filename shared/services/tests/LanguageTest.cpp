// Language selection: the language module file names, loading a module of
// texts and the fallbacks when it is missing or damaged, the language table
// with its name and id look-ups, what the dialog shows, and how a choice
// is checked against the language files of the programs folder.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "core/MessageService.h"
#include "services/Corvane32.h"
#include "services/Cv32Exports.h"
#include "services/LanguageDlg.h"

namespace {

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { CCorvane32App::Get().InitInstance(); }
  void TearDown() override { CCorvane32App::Get().ExitInstance(); }

  CTestFolder m_folder;
  CHeadlessMessageService m_messages;
  CScopedMessageService m_installed{m_messages};
};

TEST_F(LanguageTest, ModuleFileNamesUseTheLowByteOfTheLanguage) {
  struct Case {
    WORD langId;
    const char* name;
  };
  const Case cases[] = {{0x0415, "Corvane32_021.DLL"}, {0x0816, "Corvane32_022.DLL"}, {0x0416, "Corvane32_022.DLL"},
                        {0x0409, "Corvane32_009.DLL"}, {0x0401, "Corvane32_001.DLL"}, {0x081a, "Corvane32_026.DLL"},
                        {0xFFFF, "Corvane32_255.DLL"}};
  for (const Case& c : cases) EXPECT_EQ(CCorvane32App::LanguageFileName(c.langId), c.name) << c.langId;
}

TEST_F(LanguageTest, LoadingAModuleAndItsFallbacks) {
  CCorvane32App& app = CCorvane32App::Get();
  const std::string module =
      m_folder.Write("corvane32_021.dll", "33200 \"Program nie ma dostępu do schowka, bo jest zajęty\"\n");
  const std::string folder = m_folder.Path();

  // Polish with its module: loaded (the name is matched without regard to case).
  EXPECT_TRUE(Cv32_SetLanguageID(0x0415, folder.c_str()));
  EXPECT_EQ(app.GetLanguageID(), 0x0415);
  EXPECT_EQ(app.LoadString(IDS_CV32_CLIPBOARD_BUSY), "Program nie ma dostępu do schowka, bo jest zajęty");
  EXPECT_EQ(app.LoadString(IDS_CV32_COMPATIBILITY), "Compatibility");  // missing ids fall back

  // The same language again: nothing is reloaded, even with the file gone.
  std::filesystem::remove(module);
  EXPECT_TRUE(Cv32_SetLanguageID(0x0415, (folder + "/").c_str()));
  EXPECT_EQ(app.GetLanguageModule(), CString(module));

  // English without a module keeps what is loaded; another language fails
  // and changes nothing.
  EXPECT_TRUE(Cv32_SetLanguageID(0x0409, folder.c_str()));
  EXPECT_EQ(app.GetLanguageID(), 0x0415);
  EXPECT_FALSE(Cv32_SetLanguageID(0x0405, folder.c_str()));
  EXPECT_EQ(app.GetLanguageID(), 0x0415);

  // A damaged module: the previous one is already gone, the built-in texts serve.
  m_folder.Write("Corvane32_007.DLL", "33200 no quotes\n");
  EXPECT_FALSE(Cv32_SetLanguageID(0x0407, folder.c_str()));
  EXPECT_EQ(app.GetLanguageID(), kNoLanguage);
  EXPECT_EQ(app.LoadString(IDS_CV32_CLIPBOARD_BUSY), "This program cannot access the Clipboard because it is busy");
}

TEST_F(LanguageTest, TheTableAndItsLookUps) {
  CScopedEnv lang("LANG", "pl_PL.UTF-8");
  CScopedEnv all("LC_ALL", "");
  CScopedEnv messages("LC_MESSAGES", "");
  const CLanguageDlg dialog;
  ASSERT_EQ(dialog.GetTable().GetSize(), 43);
  EXPECT_EQ(dialog.GetTable()[0].wLangID, 0x0401);
  EXPECT_EQ(dialog.GetTable()[42].strName, "Faeroese");

  const std::vector<CString> names = dialog.ComboNames();
  ASSERT_EQ(names.size(), 43u);
  EXPECT_EQ(names.front(), "Afrikaans");
  EXPECT_EQ(names.back(), "Vietnamese");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }));

  struct Case {
    WORD langId;
    const char* name;
  };
  const Case cases[] = {
      {0x0415, "Polish"}, {0x0815, "Polish"},         // same low byte
      {0x0416, "Portuguese"},                          // 0x0816 by its low byte
      {0x04FF, "None of them"}, {0xFFFF, "Polish"},   // the user's language
  };
  for (const Case& c : cases) EXPECT_EQ(dialog.FindLanguageName(c.langId), c.name) << c.langId;
  EXPECT_EQ(dialog.FindLanguageID("Polish"), 0x0415);
  EXPECT_EQ(dialog.FindLanguageID("polish"), kNoLanguage);

  // Opened with no module loaded: the user's language.
  EXPECT_EQ(dialog.CurrentLanguageText(), "The current language support in use is \"Polish\"");
  EXPECT_EQ(dialog.InitialSelection(), "Polish");
}

TEST_F(LanguageTest, AChoiceNeedsLanguageFilesButEnglishAlwaysPasses) {
  CScopedEnv install("TESSALY_INSTALL_DIR", m_folder.Path());
  CLanguageDlg dialog;
  EXPECT_TRUE(dialog.OnOK("English"));
  EXPECT_EQ(dialog.m_wLangID, 0x0409);

  EXPECT_FALSE(dialog.OnOK("Faeroese"));
  ASSERT_EQ(m_messages.Calls().size(), 1u);
  EXPECT_EQ(m_messages.Calls()[0].id, 33264u);
  EXPECT_EQ(m_messages.Calls()[0].text, "There are no Language support files for the \"Faeroese language\".");

  m_folder.Write("Ombrix_056.DLL", "");
  EXPECT_TRUE(dialog.OnOK("Faeroese"));
  EXPECT_EQ(dialog.m_wLangID, 0x0438);
}

TEST_F(LanguageTest, TheDialogIsRunByTheInstalledHost) {
  EXPECT_EQ(Cv32_GetLanguageID(nullptr), 65535);  // no GUI: cancelled

  struct Host : CLanguageDlgHost {
    const char* choice = nullptr;
    int DoModal(CLanguageDlg& dialog) override { return choice && dialog.OnOK(choice) ? IDOK : IDCANCEL; }
  } host;
  CLanguageDlgHost* previous = SetLanguageDlgHost(&host);
  host.choice = "English";
  EXPECT_EQ(Cv32_GetLanguageID(nullptr), 0x0409);
  host.choice = nullptr;
  EXPECT_EQ(Cv32_GetLanguageID(nullptr), 65535);
  SetLanguageDlgHost(previous);
}

}  // namespace
