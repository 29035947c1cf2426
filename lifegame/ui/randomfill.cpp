#include "randomfill.h"

#include "BoardFill.h"
#include "DesktopConventions.h"
#include "Fonts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lifegame {

TRandomFillForm::TRandomFillForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RandomFillForm");
    setWindowTitle("Wypełnij losowo");
    setFont(platform::WindowFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    DensityEdit = new QSpinBox(this);
    DensityEdit->setObjectName("DensityEdit");
    DensityEdit->setRange(FillDensityMin, FillDensityMax);
    DensityEdit->setValue(FillDensityDefault);
    DensityLabel = new QLabel("Gęstość (%)", this);
    DensityLabel->setObjectName("DensityLabel");
    DensityLabel->setBuddy(DensityEdit);
    DensityEdit->setAccessibleName("Gęstość (%)");

    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = buttons->addButton("Anuluj", QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName("CancelBtn");
    platform::SetCancelButton(CancelBtn);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(DensityLabel, DensityEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The spin box comes first in the tab order, so it takes the focus when
    // the dialog opens.
    setTabOrder(DensityEdit, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
}

int TRandomFillForm::Density() const { return DensityEdit->value(); }

void TRandomFillForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The density is what the dialog asks for: it has the focus, its digits
    // selected, so typing replaces them.
    DensityEdit->setFocus(Qt::OtherFocusReason);
    DensityEdit->selectAll();
}

} // namespace lifegame
