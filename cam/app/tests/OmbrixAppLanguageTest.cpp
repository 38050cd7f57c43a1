#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "AppTestSupport.h"
#include "core/StringTable.h"

namespace {

std::vector<WORD> g_notified;
BOOL RecordLanguage(WORD id, const char*) {
  g_notified.push_back(id);
  return TRUE;
}

// Language modules beside the program: Polish good, German damaged.
class OmbrixLanguageTest : public apptest::AppFixture {
 protected:
  OmbrixLanguageTest() : previous(SetLanguageNotifier(&RecordLanguage)) {
    g_notified.clear();
    app.m_strProgramPath = folder.Child("Ombrix");
    std::ofstream(folder.Child("Ombrix_021.dll").GetString()) << "34418 \"W%s\"\n";
    std::ofstream(folder.Child("Ombrix_007.dll").GetString()) << "34418 no quotes\n";
    AppStringTable().UnloadLanguageModule();
  }
  ~OmbrixLanguageTest() override {
    app.UnloadLanguageResources();
    SetLanguageNotifier(previous);
  }
  LanguageNotifier previous;
};

}  // namespace

TEST_F(OmbrixLanguageTest, LoadsTheModuleOfTheLanguagesLowByte) {
  EXPECT_FALSE(app.LoadLanguageResources(COmbrixApp::kNoLanguage));
  // 0x0815 shares its low byte with Polish 0x0415.
  ASSERT_TRUE(app.LoadLanguageResources(0x0815));
  EXPECT_EQ(app.m_languageId, 0x0815);
  EXPECT_STREQ(LoadResString(34418).GetString(), "W%s");
  EXPECT_TRUE(app.LoadLanguageResources(0x0815));  // already in use: nothing done
  EXPECT_EQ(g_notified, std::vector<WORD>{0x0815});

  // US English without a module keeps the texts in use.
  EXPECT_TRUE(app.LoadLanguageResources(0x0409));
  EXPECT_EQ(app.m_languageId, 0x0815);
  EXPECT_STREQ(LoadResString(34418).GetString(), "W%s");

  // A missing module, and a damaged one (its reason shown), change nothing.
  EXPECT_FALSE(app.LoadLanguageResources(0x040C));
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_FALSE(app.LoadLanguageResources(0x0407));
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_NE(messageService.Calls()[0].text.Find("Ombrix_007.dll"), -1);
  EXPECT_EQ(app.m_languageId, 0x0815);
  EXPECT_STREQ(LoadResString(34418).GetString(), "W%s");

  EXPECT_EQ(app.UnloadLanguageResources(), COmbrixApp::kNoLanguage);
  EXPECT_FALSE(AppStringTable().HasLanguageModule());
}
