/*
 * Builds a title from a program file's name, taken from any given path or from the running
 * program.
 */
#include "app/application_title.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pexolar {

QString ApplicationTitle(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // For example "DEMO.TAR.GZ" becomes "Demo", because the cut is at the first dot.
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitle(QCoreApplication::applicationFilePath()); }

}  // namespace pexolar
