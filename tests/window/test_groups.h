#pragma once
// The groups of window tests; main runs the one named on its command line.

#include <QObject>
#include <memory>

namespace pexolar::test {

std::unique_ptr<QObject> MakeLayoutTest();
std::unique_ptr<QObject> MakeKeyboardTest();
std::unique_ptr<QObject> MakeScrollBarTest();
std::unique_ptr<QObject> MakeEventsTest();
std::unique_ptr<QObject> MakeSavingTest();
std::unique_ptr<QObject> MakeProgressTest();
std::unique_ptr<QObject> MakeReadoutTest();
std::unique_ptr<QObject> MakeMenuTest();

}  // namespace pexolar::test
