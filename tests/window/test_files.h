#pragma once
// Files a window test writes for the window to read, and reads back.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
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

// A file's bytes without a PDF's creation date, which names the second the
// file was made in: two PDFs made a moment apart differ there and nowhere
// else. Other files come back as they are.
inline QByteArray WithoutCreationDate(const QByteArray& bytes) {
  static const QRegularExpression date(R"(/CreationDate \(D:[0-9Z+'-]*\))");
  return QString::fromLatin1(bytes).remove(date).toLatin1();
}

}  // namespace pexolar::test
