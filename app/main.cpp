#include <QApplication>
#include <QIcon>
#include <csignal>

#include "app/main_window.h"

int main(int argc, char** argv) {
  // A file-size limit then fails a save with the write error, old file
  // intact, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pexolar.png")));
  pexolar::TForm1 form;  // runs FormCreate; an error there is shown first
  form.ShowCentred();
  return QApplication::exec();
}
