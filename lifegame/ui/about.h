#pragma once
// The About window: what the program is, who made it, how it was made, and a
// hint that it hides a surprise. It holds no state and reads no data; the
// same window is shown, modally, every time the user asks for it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace lifegame {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // The controls, in the order they are created.
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

public slots:
    void BitBtn1Click();

private:
    void CreateButton();
    QLabel* CreateLabel(const char* name, const QString& text, const QRect& place, bool wrapping);
    void CreateImage();
    void FitLabelFont();
};

} // namespace lifegame
