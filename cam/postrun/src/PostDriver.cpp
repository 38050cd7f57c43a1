#include "postrun/PostDriver.h"

#include "core/AbortFlag.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "norvat/Folder.h"
#include "post/PPRdata.h"

std::unique_ptr<CPPRdata> LoadPostDefinition(const char* path) {
  auto definition = std::make_unique<CPPRdata>();
  if (!definition->Load(path)) return nullptr;
  // Load takes an empty file as success, but it holds no definition.
  CFileStatus status;
  if (CFile::GetStatus(path, status) && status.m_size == 0) {
    ReportArchiveException(CArchiveException::endOfFile, path, TRUE);
    return nullptr;
  }
  return definition;
}

CString PostDefinitionPathFor(const char* pprPath) {
  CString path(pprPath);
  CFolder::SetExtension(path, "ppx");
  return path;
}

bool PostClList(CPostProcessor& pp, std::unique_ptr<CPPRdata> definition, const CCLdataList& list,
                const PostRunSettings& settings) {
  g_AbortFlag = false;
  g_PostTurret = -1;
  g_PostNextTurret = -1;
  g_LastPostRecordType = 0;
  if (!pp.StartRun(std::move(definition), settings)) return false;
  // Each record posts with the direction of the one after it known
  // (NXTANG), as a controller needs it to join or compensate two moves.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (g_AbortFlag) break;
    auto next = it;
    if (++next != list.end()) (*next)->PostSetDirection(pp);
    (*it)->PostProcess(pp);
  }
  const bool complete = pp.Finish();
  return complete && !g_AbortFlag;
}
