// Checks temporary files and folders: unique names, private permissions,
// names that cannot leave the folder, and removal with the owning object.
#include "core/TempFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "core/Folders.h"

namespace {

// lstat looks at the entry itself and doesn't follow a symbolic link. The failure value lies
// outside the 0777 mask, so it can never equal an expected mode.
unsigned ModeOf(const CString& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFFu;
}

}  // namespace

TEST(TempFile, UniquePrivateFiles) {
  CTempFolder folder("tempfile_test");
  ASSERT_TRUE(folder.IsValid());
  EXPECT_EQ(ModeOf(folder.GetPath()), 0700u);
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    const CString path = CreateTempFile("Pass3_", ".tmp", folder.GetPath().c_str());
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(ModeOf(path), 0600u);
    // The 7 is one slash plus the six characters of "Pass3_".
    EXPECT_EQ(path.Left(folder.GetPath().GetLength() + 7), folder.GetPath() + "/Pass3_");
    EXPECT_EQ(path.Right(4), ".tmp");
    names.insert(path.str());
  }
  // The set drops duplicates, so a single repeated name would leave fewer than 50.
  EXPECT_EQ(names.size(), 50u);
}

TEST(TempFile, NamesStayInTheFolder) {
  CTempFolder folder("tempfile_test");
  const CString path = CreateTempFile("../../etc/x", "/y", folder.GetPath().c_str());
  ASSERT_FALSE(path.IsEmpty());
  EXPECT_EQ(path.Left(folder.GetPath().GetLength() + 1), folder.GetPath() + "/");
  // The search starts just past the slash that ends the folder part, so -1 means the rest is one
  // plain file name.
  EXPECT_EQ(path.Find('/', folder.GetPath().GetLength() + 1), -1);
  // A missing folder isn't created; the call gives an empty path.
  EXPECT_TRUE(CreateTempFile("x", nullptr, folder.Child("missing").c_str()).IsEmpty());
}

TEST(TempFile, DefaultFolderIsTheUsersTemporaryFolder) {
  CTempFile file("tessaly_test");
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(file.GetPath().Left(folders::TempFolder().GetLength()), folders::TempFolder());
}

TEST(TempFile, RemovedWithTheObjectUnlessKept) {
  // Declared outside the block because the paths are checked after their owners are destroyed.
  CString removed, kept, folderPath;
  {
    CTempFile a("a"), b("b");
    removed = a.GetPath();
    // After Keep the destructor leaves the file alone, so the test removes it itself at the end.
    kept = b.Keep();
    CTempFolder folder("tempfile_test");
    folderPath = folder.GetPath();
    ASSERT_TRUE(folders::CreateFolderPath(folder.Child("x/y").c_str()));
    // The temporary stream closes at the end of this statement. The nested file means that
    // removing the folder has to be recursive.
    std::ofstream(folder.Child("x/y/z.txt").c_str()) << "z";
  }
  EXPECT_EQ(folders::PathKind(removed.c_str()), 0);
  EXPECT_EQ(folders::PathKind(kept.c_str()), 3);
  EXPECT_EQ(folders::PathKind(folderPath.c_str()), 0);
  EXPECT_TRUE(RemovePath(kept.c_str()));
  EXPECT_EQ(folders::PathKind(kept.c_str()), 0);
}
