// The window tests' program: runs the one registered class its first
// argument names, with Qt Test's own options after it.

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/window/window_test_registry.h"

namespace pexolar::test {
namespace {

// Filled by the registrations before main runs; a function-local map so
// that it exists whichever file registers first.
std::map<std::string, TWindowTestClass>& Registry() {
  static std::map<std::string, TWindowTestClass> registry;
  return registry;
}

int ListClasses(std::FILE* to) {
  std::fputs("usage: pexolar_window_tests CLASS [Qt Test options]\nclasses:\n", to);
  for (const auto& [name, test_class] : Registry()) std::fprintf(to, "  %s\n", name.c_str());
  return to == stdout ? 0 : 2;
}

}  // namespace

bool RegisterWindowTest(const std::string& name, TWindowTestClass test_class) {
  return Registry().emplace(name, std::move(test_class)).second;
}

}  // namespace pexolar::test

int main(int argc, char** argv) {
  using pexolar::test::Registry;
  if (argc < 2) return pexolar::test::ListClasses(stderr);
  const std::string name = argv[1];
  if (name == "--list") return pexolar::test::ListClasses(stdout);
  const auto found = Registry().find(name);
  if (found == Registry().end()) {
    std::fprintf(stderr, "no window test class named %s\n", name.c_str());
    return pexolar::test::ListClasses(stderr);
  }
  // The class's screens, when it asks for some, replace the offscreen
  // platform's default one; the file must outlive the application.
  QTemporaryFile screens;
  if (*found->second.screens != '\0') {
    if (!screens.open()) return 1;
    screens.write(found->second.screens);
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  }
  if (*found->second.scaleFactor != '\0') qputenv("QT_SCALE_FACTOR", found->second.scaleFactor);
  // Qt Test sees the program's name followed by its own options.
  std::vector<char*> args{argv[0]};
  args.insert(args.end(), argv + 2, argv + argc);
  int qt_argc = static_cast<int>(args.size());
  QApplication app(qt_argc, args.data());
  // What the window keeps between runs (the figure dialog's choice) goes to
  // a folder of the tests', never into the user's settings.
  QStandardPaths::setTestModeEnabled(true);
  const auto test = found->second.create();
  return QTest::qExec(test.get(), qt_argc, args.data());
}
