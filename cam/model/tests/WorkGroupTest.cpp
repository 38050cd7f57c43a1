// Checks the work-group record: its stored form byte for byte, a damaged
// record refused with the group unchanged, and the two lines of its
// description in the display units.
#include <gtest/gtest.h>

#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/TempFile.h"
#include "model/UnitFormat.h"
#include "model/WorkGroup.h"

namespace {

using Bytes = std::vector<BYTE>;

const Bytes kGroupBytes = {
    3, 0, 0, 0,                                // register number 3
    3, 'G', '5', '4',                          // name
    0, 0, 0, 0, 0, 0, 0xF0, 0x3F,              // origin X 1
    0, 0, 0, 0, 0, 0, 0x00, 0xC0,              // Y -2
    0, 0, 0, 0, 0, 0, 0xE0, 0x3F,              // Z 0.5
};

Bytes Store(CWorkGroup& group) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    group.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

void Load(CWorkGroup& group, Bytes bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  group.Serialize(ar);
  ar.Close();
}

}  // namespace

TEST(WorkGroup, StoredFormRoundTripsByteForByte) {
  CWorkGroup group(3, "G54", C3dPoint(1, -2, 0.5));
  EXPECT_EQ(Store(group), kGroupBytes);
  CWorkGroup loaded;
  Load(loaded, kGroupBytes);
  EXPECT_EQ(loaded.nNumber, 3);
  EXPECT_EQ(loaded.strName, "G54");
  EXPECT_EQ(loaded.ptOrigin, C3dPoint(1, -2, 0.5));
}

TEST(WorkGroup, ADamagedRecordLeavesTheGroupAsItWas) {
  for (size_t cut : {size_t{3}, size_t{6}, size_t{20}, kGroupBytes.size() - 1}) {
    SCOPED_TRACE(cut);
    CWorkGroup group(7, "Stara", C3dPoint(9, 9, 9));
    EXPECT_THROW(Load(group, Bytes(kGroupBytes.begin(), kGroupBytes.begin() + static_cast<long>(cut))),
                 CArchiveException);
    EXPECT_EQ(group.nNumber, 7);
    EXPECT_EQ(group.strName, "Stara");
    EXPECT_EQ(group.ptOrigin, C3dPoint(9, 9, 9));
  }
}

TEST(WorkGroup, DescriptionLines) {
  ResetUnitSettings();
  SetUnitSettings(1.0, true, kUnitsInches, 3, "in", 3, "", 3, "", 3, "", 3, "", 1, "");
  CWorkGroup group(3, "G54", C3dPoint(25.4, -50.8, 0));
  CTempFile temp("workgroup", ".txt");
  {
    CStdioFile file(temp.GetPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    group.WriteDescription(file, 2);
    file.Close();
  }
  CStdioFile in(temp.GetPath(), CFile::modeRead | CFile::typeBinary);
  CString line;
  std::vector<CString> lines;
  while (in.ReadString(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<CString>{"  Fixture offset : \"G54\", ID 3", "      Origin X1.0 in Y-2.0 in Z0.0 in"}));
  ResetUnitSettings();
}
