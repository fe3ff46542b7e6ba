// Runs one group of window tests, named by the first argument, on a real
// QApplication (ctest runs each group on the offscreen platform).

#include <QApplication>
#include <QTest>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/window/test_groups.h"

// Exit status 2 with a usage line means no tests ran: either no group name was given or the name
// is not in the table.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Closing a test's last window must not make the application quit, because later tests in the
  // group still need it.
  QApplication::setQuitOnLastWindowClosed(false);
  // Each entry builds a fresh QObject whose private slots are the tests of one group.
  const std::map<std::string, std::function<std::unique_ptr<QObject>()>> groups{
      {"layout", pexolar::test::MakeLayoutTest},     {"keyboard", pexolar::test::MakeKeyboardTest},
      {"scrollbar", pexolar::test::MakeScrollBarTest}, {"events", pexolar::test::MakeEventsTest},
      {"saving", pexolar::test::MakeSavingTest},       {"progress", pexolar::test::MakeProgressTest},
      {"readout", pexolar::test::MakeReadoutTest},     {"menu", pexolar::test::MakeMenuTest},
  };
  if (argc < 2 || groups.count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: %s layout|keyboard|scrollbar|events|saving|progress|readout|menu [Qt Test options]\n", argv[0]);
    return 2;
  }
  // The group object is owned here and lives until qExec returns.
  const std::unique_ptr<QObject> group = groups.at(argv[1])();
  // Rebuild the argument list without the group name, so "prog menu -v2" reaches Qt Test as "prog
  // -v2".
  std::vector<char*> rest{argv[0]};
  for (int i = 2; i < argc; ++i) rest.push_back(argv[i]);
  return QTest::qExec(group.get(), static_cast<int>(rest.size()), rest.data());
}
