#pragma once
// Runs a command line as a user pasting it into a shell would: the window's
// files are compared with what pexolar-render writes from such a line.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <string>

namespace pexolar::test {

struct TShellRun {
  int exitCode = -1;  // -1 when it crashed or did not end within two minutes
  QByteArray out;
  QByteArray err;
};

inline TShellRun RunInShell(const std::string& line) {
  QProcess shell;
  shell.start("/bin/sh", {"-c", QString::fromStdString(line)});
  TShellRun run;
  if (shell.waitForFinished(120000) && shell.exitStatus() == QProcess::NormalExit) run.exitCode = shell.exitCode();
  run.out = shell.readAllStandardOutput();
  run.err = shell.readAllStandardError();
  return run;
}

}  // namespace pexolar::test
