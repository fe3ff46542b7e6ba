#include <QApplication>
#include <QIcon>

#include "app/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pexolar.png")));
  pexolar::TForm1 form;  // runs FormCreate; an error there is shown first
  form.ShowCentred();
  return QApplication::exec();
}
