#pragma once
// The Morse window: a text field, the code field, the separator and sound
// options, the conversion button and the close button. A conversion encodes
// the text, shows the code at once and, if asked, plays it one sound file per
// dot, dash and separator; the window stays alive meanwhile, with the code of
// the character being played selected, and the conversion button comes back
// when the sound ends.

#include "MorseCode.h"

#include <QString>
#include <QWidget>

#include <string>

class QCheckBox;
class QEventLoop;
class QGroupBox;
class QLabel;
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
    // Shown under the code field when a conversion's sound failed.
    QLabel* Lbl_SoundFailed;

    void ExitBtnClick();
    void Btn_Text2MorseClick();
    // Runs whenever the text field receives the input focus.
    void OnCreate();

    // Which characters the conversion encodes; the window's own table
    // (digits and letters) unless the program was started with the full one.
    void SetAlphabet(morse::Alphabet alphabet) { alphabet_ = alphabet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A close request during playback stops the sound at once.
    void closeEvent(QCloseEvent* event) override;

private:
    morse::MCTType CodeTable;
    morse::Alphabet alphabet_ = morse::Alphabet::Itu;

    void FillCodeTable();
    char GetSeparator() const;
    QString TextToMorse(const QString& text);
    void PlayMorse(const QString& morseText);
    void PlaySymbols(const std::string& symbols);
    void SelectPlayedCode(int start, int length);

    // The loop that keeps the window alive while a conversion plays; null
    // when none plays.
    QEventLoop* playback_ = nullptr;

    void CreateControls();
    void CreateOptions();
    void SetTabOrder();
    void ConnectHandlers();
};

} // namespace morsegen
