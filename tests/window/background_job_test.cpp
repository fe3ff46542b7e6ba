// The window's background jobs: the work runs on a worker and its end comes
// back on the window's thread; the latest request wins, a cancelled one
// never answers, and no work outlives its owner.

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/background_job.h"
#include "tests/window/window_test_registry.h"

namespace pexolar::test {

namespace {

// Work that runs until it is cancelled, telling when it has started.
TBackgroundJob::TWork UntilCancelled(std::promise<void>& started, std::atomic<bool>& sawCancel) {
  // The lambda holds references only, so the promise and flag must outlive the work; each test
  // keeps them as locals until the job has ended or been destroyed.
  return [&started, &sawCancel](TPassControl& control) {
    // A promise can be set only once, so each work made here must run only once.
    started.set_value();
    while (!control.cancelRequested) QThread::yieldCurrentThread();
    // Reached only after the job has raised cancelRequested; tests read this flag to learn that
    // the work really stopped.
    sawCancel = true;
  };
}

}  // namespace

class BackgroundJobTest : public QObject {
  Q_OBJECT

 private slots:
  void theEndComesBackOnTheWindowsThreadWithTheWorksError_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("work done") << false;
    QTest::newRow("work failed") << true;
  }
  // One row's work returns and the other throws; both must be answered once, on this thread.
  void theEndComesBackOnTheWindowsThreadWithTheWorksError() {
    QFETCH(bool, fails);
    TBackgroundJob job;
    QThread* worker = nullptr;
    QThread* answeredOn = nullptr;
    std::exception_ptr answer;
    int answers = 0;
    job.Start(
        [&worker, fails](TPassControl&) {
          worker = QThread::currentThread();
          if (fails) throw std::runtime_error("no room");
        },
        [&](std::exception_ptr error) {
          answeredOn = QThread::currentThread();
          answer = error;
          ++answers;
        });
    QVERIFY(job.Running());
    // QTRY_COMPARE_WITH_TIMEOUT runs this thread's event loop for up to 30 s; the end only arrives
    // through that loop.
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 30000);
    // By the time the end has been answered, Running already reports false.
    QVERIFY(!job.Running());
    QCOMPARE(answeredOn, QThread::currentThread());
    QVERIFY(worker != QThread::currentThread());
    QCOMPARE(answer != nullptr, fails);
  }

  void aNewRequestCancelsTheRunningOneWhichNeverAnswers() {
    TBackgroundJob job;
    std::promise<void> firstStarted;
    std::atomic<bool> firstSawCancel{false};
    std::vector<int> answered;
    job.Start(UntilCancelled(firstStarted, firstSawCancel), [&answered](std::exception_ptr) { answered.push_back(1); });
    // Waiting until the first work is inside its loop means the second Start cancels work that is
    // really running, not work that has not yet begun.
    QCOMPARE(firstStarted.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    job.Start([](TPassControl&) {}, [&answered](std::exception_ptr) { answered.push_back(2); });
    QTRY_COMPARE_WITH_TIMEOUT(answered, std::vector<int>{2}, 30000);
    QVERIFY(firstSawCancel);
    // The first one's end, long posted, stays unanswered.
    QCoreApplication::processEvents();
    QCOMPARE(answered, std::vector<int>{2});
  }

  void cancelledWorkNeverAnswers() {
    std::promise<void> started;
    std::atomic<bool> sawCancel{false};
    bool answered = false;
    TBackgroundJob job;
    job.Start(UntilCancelled(started, sawCancel), [&answered](std::exception_ptr) { answered = true; });
    QCOMPARE(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    job.Cancel();
    QVERIFY(!job.Running());
    QTRY_VERIFY_WITH_TIMEOUT(sawCancel, 30000);
    QCoreApplication::processEvents();
    QVERIFY(!answered);
  }

  void theOwnerCancelsItsWorkAndWaitsForIt() {
    std::promise<void> started;
    std::atomic<bool> sawCancel{false};
    auto job = std::make_unique<TBackgroundJob>();
    job->Start(UntilCancelled(started, sawCancel), [](std::exception_ptr) {});
    QCOMPARE(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // No wait follows: the flag is read right after reset, so destroying the job must cancel the
    // work and let it finish before reset returns.
    job.reset();
    QVERIFY(sawCancel);  // already: the work ended before the owner went
  }
};

}  // namespace pexolar::test

PEXOLAR_WINDOW_TEST(background_job, pexolar::test::BackgroundJobTest);
#include "background_job_test.moc"
