// The three sound files of morsegen, damaged in every way we can think of and
// played for real (SDL's dummy driver). Where a file cannot be played, one
// line on standard error names its full path and the reason and a default
// tone stands in; where it can, nothing is written. Either way the call ends
// promptly and the next conversion with sound works.

#include "BadFile.h"
#include "ScratchFolder.h"
#include "StderrCapture.h"

#include "DataPath.h"
#include "Sound.h"
#include "morse.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <numbers>

using namespace morsegen;

namespace {

constexpr qsizetype WavHeaderSize = 44;

void AppendLittleEndian(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A short PCM WAV file, 16-bit mono at the output rate: 20 ms of a tone.
QByteArray IntactWav()
{
    const std::uint32_t frames = platform::SoundSampleRate / 50;
    QByteArray bytes = "RIFF";
    AppendLittleEndian(bytes, 36 + 2 * frames, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4); // fmt chunk size
    AppendLittleEndian(bytes, 1, 2);  // PCM
    AppendLittleEndian(bytes, 1, 2);  // mono
    AppendLittleEndian(bytes, platform::SoundSampleRate, 4);
    AppendLittleEndian(bytes, 2 * platform::SoundSampleRate, 4);
    AppendLittleEndian(bytes, 2, 2);  // bytes per frame
    AppendLittleEndian(bytes, 16, 2); // bits per sample
    bytes += "data";
    AppendLittleEndian(bytes, 2 * frames, 4);
    for (std::uint32_t n = 0; n < frames; ++n) {
        const double sample = 8000.0 * std::sin(2.0 * std::numbers::pi * 600.0 * n / platform::SoundSampleRate);
        AppendLittleEndian(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample))), 2);
    }
    return bytes;
}

int LinesNaming(const QStringList& lines, const QString& path)
{
    int count = 0;
    for (const QString& line : lines)
        count += line.contains(path);
    return count;
}

} // namespace

class SoundFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void soundFile_data();
    void soundFile();

private:
    ScratchFolder scratch_;
};

void SoundFilesTest::initTestCase()
{
    // Run by hand, the test must not sound on the speakers either.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    platform::SetSoundSink({});
    // Open the output once, so that a row's lines are about its file only.
    ::Place("warmup.wav", BadFile::Of(IntactWav()));
    StderrCapture capture;
    platform::PlaySound("warmup.wav");
    QCOMPARE(capture.Lines(), QStringList());
}

void SoundFilesTest::cleanupTestCase() { platform::CloseSound(); }

void SoundFilesTest::soundFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<BadFile>("file");
    QTest::addColumn<bool>("unplayable");
    // Our own words for a file that cannot be read; SDL's for one it cannot
    // play vary between its versions and are not checked.
    QTest::addColumn<QString>("reason");

    const QByteArray intact = IntactWav();
    QByteArray silent = intact;
    silent.replace(WavHeaderSize, intact.size() - WavHeaderSize, QByteArray(intact.size() - WavHeaderSize, '\0'));
    const struct {
        const char* damage;
        BadFile file;
        bool unplayable;
        QString reason;
    } damages[] = {
        {"missing", BadFile::Missing(), true, "Nie ma takiego pliku ani katalogu"},
        {"directory", BadFile::Directory(), true, "To jest katalog, a nie plik"},
        {"empty", BadFile::Of(""), true, ""},
        {"64 KiB random", BadFile::Of(RandomBytes(64 * 1024, 11)), true, ""},
        {"truncated samples", BadFile::Of(intact.left(intact.size() / 2)), true, ""},
        {"truncated header", BadFile::Of(intact.left(30)), true, ""},
        {"NUL samples", BadFile::Of(silent), false, ""},
        {"1 MiB line", BadFile::Of("RIFF" + OneLine(OneMiB, 'x')), true, ""},
        {"50 MB after the sound", BadFile::Huge(intact), false, ""},
        {"50 MB of NUL bytes", BadFile::Huge(""), true, "plik jest za duży"},
        {"named pipe", BadFile::Fifo(), true, NotRegularFile},
        {"link to /dev/zero", BadFile::DevZero(), true, NotRegularFile},
    };
    for (const char* name : {"dot.wav", "dash.wav", "silentdot.wav"})
        for (const auto& d : damages)
            QTest::addRow("%s %s", name, d.damage) << QString(name) << d.file << d.unplayable << d.reason;
}

void SoundFilesTest::soundFile()
{
    QFETCH(QString, name);
    QFETCH(BadFile, file);
    QFETCH(bool, unplayable);
    QFETCH(QString, reason);
    for (const char* sound : {"dot.wav", "dash.wav", "silentdot.wav"})
        ::Place(sound, BadFile::Of(IntactWav()));
    ::Place(name, file);
    const QString path = QString::fromStdString(platform::AbsolutePath(name.toStdString()));

    StderrCapture capture;
    QElapsedTimer timer;
    timer.start();
    platform::PlaySound(name.toStdString());
    const qint64 elapsed = timer.elapsed();
    const QStringList lines = capture.Lines();
    QVERIFY2(elapsed < PromptMilliseconds, qPrintable(QString::number(elapsed) + " ms"));
    QCOMPARE(lines.size(), unplayable ? 1 : 0);
    if (unplayable) {
        QVERIFY2(lines.front().contains(path), qPrintable(lines.front()));
        QVERIFY2(lines.front().contains(reason), qPrintable(lines.front()));
    }

    // "ET" with spaces: dot.wav, silentdot.wav, dash.wav, silentdot.wav.
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Edit_Text->setText("ET");
    window.Chb_Sound->setChecked(true);
    StderrCapture conversion;
    window.Btn_Text2Morse->click();
    const QStringList played = conversion.Lines();
    QCOMPARE(window.Edit_Morse->text(), QString(". - "));
    QVERIFY(window.Btn_Text2Morse->isEnabled());
    // A conversion reads each file once, so a file it plays twice
    // (silentdot.wav) is named once too.
    QCOMPARE(LinesNaming(played, path), unplayable ? 1 : 0);
    QCOMPARE(played.size(), unplayable ? 1 : 0);
}

QTEST_MAIN(SoundFilesTest)
#include "sound_files_test.moc"
