#pragma once
// A job the window runs on a worker thread while it goes on handling events,
// such as the figure dialog's preview. The latest request wins: starting a
// job cancels the one before, whose end is then ignored.

#include <QObject>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "render/pass_control.h"

namespace pexolar {

class TBackgroundJob : public QObject {
 public:
  // Runs on the worker; stops soon after control.cancelRequested is set.
  using TWork = std::function<void(TPassControl& control)>;
  // Runs on this object's thread once the work is over, with its error or
  // none; never for work that was cancelled or superseded.
  using TDone = std::function<void(std::exception_ptr error)>;

  explicit TBackgroundJob(QObject* parent = nullptr);
  // Cancels what still runs and waits for it: no work outlives the owner.
  ~TBackgroundJob() override;

  // Cancels the running job, if any, and starts work.
  void Start(TWork work, TDone done);
  // Cancels the running job; its done is never called.
  void Cancel();
  // Whether the latest job is still running.
  bool Running() const { return latest_ != nullptr; }

 private:
  struct TRun {
    TPassControl control;
    std::future<void> over;
  };
  void Finished(const TRun* run, std::exception_ptr error, const TDone& done);

  std::shared_ptr<TRun> latest_;              // the job whose end counts
  std::vector<std::shared_ptr<TRun>> runs_;   // every job not yet over, the cancelled ones too
};

}  // namespace pexolar
