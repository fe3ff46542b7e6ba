#include "app/sweep_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "app/application_title.h"
#include "core/draw_params.h"

namespace pexolar {

namespace {

QLineEdit* AddField(QDialog& dialog, QFormLayout& form, const char* name, const QString& label, const QString& text) {
  auto* edit = new QLineEdit(text, &dialog);
  edit->setObjectName(name);
  form.addRow(label, edit);
  return edit;
}

}  // namespace

std::unique_ptr<QDialog> MakeSweepDialog(QWidget* parent, const TSweepChoice& initial) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName("SweepDialog");
  dialog->setWindowTitle(ApplicationTitle() + QStringLiteral(": Export sweep"));
  auto* form = new QFormLayout(dialog.get());

  auto* param = new QComboBox(dialog.get());
  param->setObjectName("Parameter");
  for (const TDrawParamField& field : kDrawParamFields) param->addItem(QString::fromUtf8(field.optionName));
  param->setCurrentText(initial.param);
  form->addRow(QStringLiteral("Parameter:"), param);
  AddField(*dialog, *form, "From", QStringLiteral("From:"), initial.from);
  AddField(*dialog, *form, "To", QStringLiteral("To:"), initial.to);
  AddField(*dialog, *form, "Step", QStringLiteral("Step:"), initial.step);

  auto* fileRow = new QHBoxLayout;
  auto* file = new QLineEdit(initial.fileName, dialog.get());
  file->setObjectName("FileName");
  file->setToolTip(QStringLiteral("One animated .gif, or one file per frame with a counter: frame-%03d.png"));
  file->setMinimumWidth(260);
  auto* browse = new QToolButton(dialog.get());
  browse->setText(QStringLiteral("…"));
  QObject::connect(browse, &QToolButton::clicked, file, [file, parent = dialog.get()] {
    const QString chosen = QFileDialog::getSaveFileName(parent, QString(), file->text(), QString(), nullptr,
                                                        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty()) file->setText(chosen);
  });
  fileRow->addWidget(file);
  fileRow->addWidget(browse);
  form->addRow(QStringLiteral("File:"), fileRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  form->addRow(buttons);
  return dialog;
}

TSweepChoice SweepDialogChoice(const QDialog& dialog) {
  const auto text = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name)->text(); };
  return {dialog.findChild<QComboBox*>("Parameter")->currentText(), text("From"), text("To"), text("Step"),
          text("FileName")};
}

std::optional<TSweepChoice> ExecuteSweepDialog(QWidget* parent, const TSweepChoice& initial) {
  const std::unique_ptr<QDialog> dialog = MakeSweepDialog(parent, initial);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return SweepDialogChoice(*dialog);
}

}  // namespace pexolar
