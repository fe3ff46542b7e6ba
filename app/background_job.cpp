#include "app/background_job.h"

#include <algorithm>
#include <utility>

#include "render/watched_job.h"

namespace pexolar {

TBackgroundJob::TBackgroundJob(QObject* parent) : QObject(parent) {}

TBackgroundJob::~TBackgroundJob() {
  for (const std::shared_ptr<TRun>& run : runs_) run->control.cancelRequested = true;
  // The workers' reports posted to this object are dropped with it.
  for (const std::shared_ptr<TRun>& run : runs_) run->over.wait();
}

void TBackgroundJob::Start(TWork work, TDone done) {
  Cancel();
  auto run = std::make_shared<TRun>();
  TRun* raw = run.get();
  run->over = StartWatchedJob(run->control, [this, raw, work = std::move(work), done = std::move(done)] {
    std::exception_ptr error;
    try {
      work(raw->control);
    } catch (...) {
      error = std::current_exception();
    }
    // The answer is handed to this object's thread, which alone touches widgets.
    QMetaObject::invokeMethod(this, [this, raw, error, done] { Finished(raw, error, done); }, Qt::QueuedConnection);
  });
  latest_ = run;
  runs_.push_back(std::move(run));
}

void TBackgroundJob::Cancel() {
  if (latest_) latest_->control.cancelRequested = true;
  latest_.reset();
}

void TBackgroundJob::Finished(const TRun* run, std::exception_ptr error, const TDone& done) {
  const auto found = std::find_if(runs_.begin(), runs_.end(), [run](const auto& r) { return r.get() == run; });
  if (found == runs_.end()) return;
  const std::shared_ptr<TRun> over = *found;
  runs_.erase(found);
  over->over.wait();  // the worker has posted this as its last step
  if (latest_ != over) return;
  latest_.reset();
  if (!over->control.cancelRequested) done(error);
}

}  // namespace pexolar
