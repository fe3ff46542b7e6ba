#include "app/progress_dialog.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace pexolar {

namespace {

constexpr int kSteps = 1000;
constexpr std::chrono::milliseconds kRefresh{50};

// The bar as the control says: steps done, or busy when the job cannot tell.
void ShowProgress(QProgressDialog& dialog, const TPassControl& control) {
  const double fraction = control.fractionDone.load();
  if (fraction < 0) return dialog.setMaximum(0);
  dialog.setMaximum(kSteps);
  dialog.setValue(static_cast<int>(std::lround(std::min(fraction, 1.0) * kSteps)));
}

}  // namespace

void ExecuteProgressDialog(QWidget* parent, const QString& caption, const QString& label, TPassControl& control,
                           const std::function<bool()>& passOver) {
  ExecuteCountingProgressDialog(parent, caption, [&label] { return label; }, control, passOver);
}

void ExecuteCountingProgressDialog(QWidget* parent, const QString& caption, const TProgressLabel& label,
                                   TPassControl& control, const std::function<bool()>& passOver) {
  QProgressDialog dialog(label(), QStringLiteral("Cancel"), 0, kSteps, parent);
  dialog.setWindowTitle(caption);
  dialog.setWindowModality(Qt::ApplicationModal);
  // The pass has already run a while before this is called: show at once,
  // and stay open when the bar is full until the pass is really over.
  dialog.setMinimumDuration(0);
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);

  QEventLoop loop;
  const auto cancel = [&] {
    control.cancelRequested = true;
    loop.quit();
  };
  // The Cancel button and the close box report canceled(); Escape only
  // rejects the dialog.
  QObject::connect(&dialog, &QProgressDialog::canceled, &loop, cancel);
  QObject::connect(&dialog, &QDialog::rejected, &loop, cancel);

  // The pass's end wakes the loop at once; the timer only moves the bar.
  control.OnFinish([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
  const auto forget = qScopeGuard([&control] { control.OnFinish({}); });
  QTimer refresh;
  refresh.setInterval(kRefresh);
  QObject::connect(&refresh, &QTimer::timeout, &loop, [&] {
    ShowProgress(dialog, control);
    if (const QString now = label(); now != dialog.labelText()) dialog.setLabelText(now);
  });

  ShowProgress(dialog, control);
  dialog.show();
  refresh.start();
  if (!passOver()) loop.exec();
}

void AwaitJobEnd(TPassControl& control, const std::function<bool()>& passOver) {
  QEventLoop loop;
  control.OnFinish([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
  const auto forget = qScopeGuard([&control] { control.OnFinish({}); });
  if (!passOver()) loop.exec();
}

}  // namespace pexolar
