#pragma once
// The dialog that a pass, a sweep, a load or a save shows once it has run for
// a while: what it waits for, how far it has got, and a way to stop it.

#include <QString>
#include <functional>

#include "render/pass_control.h"

class QWidget;

namespace pexolar {

// Watches a job (a pass, a sweep, a load or a save) that runs on another
// thread, modal for the whole application; label says what the window waits
// for ("Drawing lines…"). Returns as soon as the job's thread calls
// control.Finish() (or at once when passOver() is already true), or once the
// user has asked the job to stop (control.cancelRequested is then set); the
// job may still be finishing its last samples.
using TProgressDialog = std::function<void(QWidget* parent, const QString& caption, const QString& label,
                                           TPassControl& control, const std::function<bool()>& passOver)>;

// A progress bar fed from control.fractionDone under the label (busy while it
// is kFractionUnknown), with a Cancel button; Escape and the close box cancel
// too.
void ExecuteProgressDialog(QWidget* parent, const QString& caption, const QString& label, TPassControl& control,
                           const std::function<bool()>& passOver);

// The label of a job that says how far it is in words ("frame 3 of 10"),
// read again each time the bar moves. Called on the window's thread.
using TProgressLabel = std::function<QString()>;

// TProgressDialog for a job whose label changes as it goes.
using TCountingProgressDialog = std::function<void(QWidget* parent, const QString& caption, const TProgressLabel& label,
                                                   TPassControl& control, const std::function<bool()>& passOver)>;

// ExecuteProgressDialog whose label follows label().
void ExecuteCountingProgressDialog(QWidget* parent, const QString& caption, const TProgressLabel& label,
                                   TPassControl& control, const std::function<bool()>& passOver);

// Handles events, the user's too, until the job of control is over (at once
// when passOver() is already true): after a Cancel that the job cannot heed
// at once, such as a large figure's encoding, the window goes on painting
// and taking keys without the dialog.
void AwaitJobEnd(TPassControl& control, const std::function<bool()>& passOver);

// What each job's dialog says it waits for.
inline constexpr const char* kDrawingLines = "Drawing lines…";
inline constexpr const char* kDrawingFrames = "Drawing frames…";
inline constexpr const char* kCheckingConditions = "Checking the conditions table…";
inline constexpr const char* kReadingParameters = "Reading parameters…";
inline constexpr const char* kSavingParameters = "Saving parameters…";
inline constexpr const char* kSavingPicture = "Saving picture…";
inline constexpr const char* kSavingAnimation = "Saving animation…";
inline constexpr const char* kSavingFigure = "Saving figure…";

}  // namespace pexolar
