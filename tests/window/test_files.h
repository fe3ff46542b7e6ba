#pragma once
// Files a window test writes for the window to read, and reads back.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pexolar::test {

// Writes text as the file's whole content; false when it could not.
inline bool WriteText(const QString& name, const QByteArray& text) {
  QFile file(name);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace pexolar::test
