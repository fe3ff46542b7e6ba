#pragma once
// The window tests live in one program: each file registers its Qt Test
// class under a short name, and the program runs the class its first
// argument names (`pexolar_window_tests scroll_bar -v2`), so that every class
// still runs as a test of its own, in a process of its own.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace pexolar::test {

struct TWindowTestClass {
  std::function<std::unique_ptr<QObject>()> create;
  // A QPA screen configuration (JSON) for the offscreen platform, for tests
  // that need a screen of a given size; empty for Qt's default screen.
  const char* screens = "";
  // Qt's scale factor for the class (QT_SCALE_FACTOR); empty for none.
  const char* scaleFactor = "";
};

// Adds a class to the program; returns true so that a namespace-scope
// constant can run it before main.
bool RegisterWindowTest(const std::string& name, TWindowTestClass test_class);

}  // namespace pexolar::test

// In place of QTEST_MAIN: registers `Class` under `name`.
#define PEXOLAR_WINDOW_TEST(name, Class)                                                         \
  static const bool pexolar_window_test_registered_##name = ::pexolar::test::RegisterWindowTest( \
      #name, {[] { return std::unique_ptr<QObject>(new Class); }})
// The same, run on an offscreen screen described by `screens_json`.
#define PEXOLAR_WINDOW_TEST_ON_SCREENS(name, Class, screens_json)                                \
  static const bool pexolar_window_test_registered_##name = ::pexolar::test::RegisterWindowTest( \
      #name, {[] { return std::unique_ptr<QObject>(new Class); }, screens_json})
// The same, with every size scaled by `scale_factor` (text, e.g. "1.5"), as
// QT_SCALE_FACTOR scales them.
#define PEXOLAR_WINDOW_TEST_ON_SCALED_SCREENS(name, Class, screens_json, scale_factor)            \
  static const bool pexolar_window_test_registered_##name = ::pexolar::test::RegisterWindowTest( \
      #name, {[] { return std::unique_ptr<QObject>(new Class); }, screens_json, scale_factor})
