#pragma once
// The Morse window: a text field, the code field, the separator and sound
// options, the conversion button and the close button. A conversion encodes
// the text, shows the code at once and, if asked, plays it one sound file per
// dot, dash and separator before the window takes input again.

#include "MorseCode.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morsegen {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLineEdit* Edit_Text;
    QLineEdit* Edit_Morse;
    QGroupBox* GroupBox1;
    QPushButton* Btn_Text2Morse;
    QPushButton* ExitBtn;
    QGroupBox* RadioGroup1;
    QRadioButton* Radio_SepSpace;
    QRadioButton* Radio_SepSlash;
    QCheckBox* Chb_Sound;
    QGroupBox* GroupBox3;

    void ExitBtnClick();
    void Btn_Text2MorseClick();
    // Runs whenever the text field receives the input focus.
    void OnCreate();

    const morse::MCTType& GetCodeTable() const { return CodeTable; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    morse::MCTType CodeTable;

    void FillCodeTable();
    char GetSeparator() const;
    QString TextToMorse(const QString& text);
    void PlayMorse(const QString& morseText);

    void CreateControls();
    void CreateOptions();
    void SetTabOrder();
    void ConnectHandlers();
};

} // namespace morsegen
