/*
 * Chooses the renderer name a copied command line uses, comparing the copy beside the running
 * program with the one the PATH finds.
 */
#include "app/render_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pexolar {

namespace {

const char* const kRenderProgram = "pexolar-render";

}  // namespace

QString RenderProgram(const QString& programFolder, const QString& onPath) {
  const QFileInfo beside(QDir(programFolder).filePath(kRenderProgram));
  if (!beside.isFile() || !beside.isExecutable()) return kRenderProgram;
  // Canonical paths make a PATH entry that links to the same file count as that file, so the bare
  // name is used.
  if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == beside.canonicalFilePath()) return kRenderProgram;
  return beside.absoluteFilePath();
}

QString RenderProgramForThisRun() {
  return RenderProgram(QCoreApplication::applicationDirPath(), QStandardPaths::findExecutable(kRenderProgram));
}

}  // namespace pexolar
