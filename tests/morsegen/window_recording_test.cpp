// What the command line writes with --wav, against a recording of the
// window playing the same text through a real PulseAudio server
// (scripts/sound-server, started by the test fixture): the same tones, at
// the same places, sample for sample but for the server's own rounding.
#include "MorseCommand.h"
#include "ServerRecording.h"
#include "Sound.h"
#include "TestMain.h"
#include "morse.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace morsegen;

class WindowRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wavEqualsTheWindowsSound_data();
    void wavEqualsTheWindowsSound();
};

void WindowRecordingTest::initTestCase()
{
    QVERIFY2(std::getenv("PULSE_SERVER") != nullptr, "run by ctest, with the sound server fixture");
    // The shipped sound files, found in the working directory as the
    // installed program finds its own.
    std::filesystem::current_path(SHIPPED_DATA_DIR);
}

void WindowRecordingTest::cleanupTestCase() { platform::CloseSound(); }

void WindowRecordingTest::wavEqualsTheWindowsSound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("slash");
    QTest::newRow("two words") << "SOS TE" << false;
    QTest::newRow("slash, no code") << "A?9" << true;
}

void WindowRecordingTest::wavEqualsTheWindowsSound()
{
    QFETCH(QString, text);
    QFETCH(bool, slash);

    TForm1 form;
    form.show();
    form.findChild<QLineEdit*>("Edit_Text")->setText(text);
    form.findChild<QRadioButton*>(slash ? "Radio_SepSlash" : "Radio_SepSpace")->setChecked(true);
    form.findChild<QCheckBox*>("Chb_Sound")->setChecked(true);
    const soundtest::RecordedRun run =
        soundtest::RecordRun([&] { form.findChild<QPushButton*>("Btn_Text2Morse")->click(); });
    QVERIFY2(run.Recording, "parec records nothing");

    morse::MorseOptions options;
    const std::string morseText = form.findChild<QLineEdit*>("Edit_Morse")->text().toStdString();
    const std::vector<soundtest::Tone> written = soundtest::FindTones(morse::MorseSound(options, morseText));

    QCOMPARE(run.Tones.size(), written.size());
    // Placed by the first tone: where the recording starts is the server's.
    const auto origin = static_cast<double>(run.Tones.front().Begin) - static_cast<double>(written.front().Begin);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const double beginMs = soundtest::SamplesToMilliseconds(run.Tones[i].Begin - origin - written[i].Begin);
        const double endMs = soundtest::SamplesToMilliseconds(run.Tones[i].End - origin - written[i].End);
        QVERIFY2(std::abs(beginMs) <= 1.0 && std::abs(endMs) <= 1.0,
                 qPrintable(
                     QString("tone %1 is off by %2 ms at its start, %3 ms at its end").arg(i).arg(beginMs).arg(endMs)));
    }
}

PLATFORM_TEST_MAIN(WindowRecordingTest)
#include "window_recording_test.moc"
