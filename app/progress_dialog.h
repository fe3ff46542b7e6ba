#pragma once
// The dialog that a drawing pass shows once it has run for a while: how far
// it has got, and a way to stop it.

#include <QString>
#include <functional>

#include "render/pass_control.h"

class QWidget;

namespace pexolar {

// Watches a pass that runs on another thread, modal for the whole
// application. Returns as soon as the pass's thread calls control.Finish()
// (or at once when passOver() is already true), or once the user has asked
// the pass to stop (control.cancelRequested is then set); the pass may still
// be finishing its last samples.
using TProgressDialog = std::function<void(QWidget* parent, const QString& caption, TPassControl& control,
                                           const std::function<bool()>& passOver)>;

// A progress bar fed from control.fractionDone, with a Cancel button; Escape
// and the close box cancel too.
void ExecuteProgressDialog(QWidget* parent, const QString& caption, TPassControl& control,
                           const std::function<bool()>& passOver);

// The same for a sweep, whose control counts frames rather than samples.
void ExecuteSweepProgressDialog(QWidget* parent, const QString& caption, TPassControl& control,
                                const std::function<bool()>& passOver);

}  // namespace pexolar
