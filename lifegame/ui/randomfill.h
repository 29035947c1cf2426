#pragma once
// The random fill dialog "Wypełnij losowo": asks for the density, the chance
// in percent that a cell comes alive. OK fills the board (the main window
// does that, with FillAtRandom); Cancel leaves it alone.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace lifegame {

class TRandomFillForm : public QDialog {
    Q_OBJECT
public:
    explicit TRandomFillForm(QWidget* parent = nullptr);

    QLabel* DensityLabel;
    QSpinBox* DensityEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // The density chosen, 1 to 100; 25 until the user picks another, which
    // the dialog then keeps for the program run.
    int Density() const;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace lifegame
