// The program's own pictures: the glider emblem and icon, the tool bar
// pictures and the shipped sprite picture.

#include "Bitmap.h"
#include "Pictures.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>

namespace {

bool IsBlack(QColor colour) { return colour.lightness() < 60; }
bool IsWhite(QColor colour) { return colour.lightness() > 200; }

std::uint32_t LittleEndian(const std::array<unsigned char, 54>& bytes, int at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[static_cast<std::size_t>(at + i)];
    return value;
}

const char* const SpriteFile = LIFEGAME_DATA_DIR "/pacman.bmp";

} // namespace

using PictureMaker = std::function<QPixmap()>;
Q_DECLARE_METATYPE(PictureMaker)

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void emblem_data();
    void emblem();
    void windowIconHoldsEverySize();
    void toolBarPictures_data();
    void toolBarPictures();
    void halfWhiteDiscKeepsItsWhiteHalf();
    void spriteFile();
};

void PicturesTest::emblem_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

// Samples every square of the 3 x 3 grid in its middle (black under a disc,
// white elsewhere) and just inside its top-left corner (white in every
// square: the discs keep clear of the lines), and the line between the first
// two squares of the top row.
void PicturesTest::emblem()
{
    QFETCH(int, size);
    const QImage image = GliderEmblem(size);
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(!image.hasAlphaChannel());

    const bool disc[3][3] = {{false, true, false}, {false, false, true}, {true, true, true}};
    const double cell = size / 3.0;
    const int inset = std::max(1, int(0.12 * cell)); // past the grid line, short of the disc
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QColor middle = image.pixelColor(int((column + 0.5) * cell), int((row + 0.5) * cell));
            const QColor corner = image.pixelColor(int(column * cell) + inset, int(row * cell) + inset);
            const QByteArray where = QByteArray::number(column) + "," + QByteArray::number(row);
            QVERIFY2(disc[row][column] ? IsBlack(middle) : IsWhite(middle), where);
            QVERIFY2(IsWhite(corner), where);
        }
    }

    const int y = inset;
    int lineWidth = 0;
    for (int x = int(0.8 * cell); x <= int(1.2 * cell); ++x)
        lineWidth += IsBlack(image.pixelColor(x, y)) ? 1 : 0;
    QVERIFY2(lineWidth >= 1 && lineWidth <= 2, QByteArray::number(lineWidth));
    QVERIFY(IsBlack(image.pixelColor(0, y)));
    QVERIFY(IsBlack(image.pixelColor(size - 1, y)));
}

void PicturesTest::windowIconHoldsEverySize()
{
    const QIcon icon = GliderIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), QByteArray::number(size));
        QCOMPARE(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_RGB32), GliderEmblem(size));
    }
}

void PicturesTest::toolBarPictures_data()
{
    QTest::addColumn<PictureMaker>("make");
    QTest::newRow("new") << PictureMaker(PictureNew);
    QTest::newRow("colour wheel") << PictureMaker(PictureColourWheel);
    QTest::newRow("no colour") << PictureMaker(PictureNoColour);
    QTest::newRow("play") << PictureMaker(PicturePlay);
    QTest::newRow("stop") << PictureMaker(PictureStop);
    QTest::newRow("step") << PictureMaker(PictureStep);
    QTest::newRow("rules") << PictureMaker(PictureRules);
    QTest::newRow("insert shapes") << PictureMaker(PictureInsertShapes);
    QTest::newRow("about") << PictureMaker(PictureAbout);
    QTest::newRow("check mark") << PictureMaker([] { return CheckMarkIcon().pixmap(16, 16); });
}

// Each picture is 16 x 16 with a transparent ground (the corners) and a
// subject that covers a fair part of it (the slim check mark least).
void PicturesTest::toolBarPictures()
{
    QFETCH(PictureMaker, make);
    const QImage image = make().toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(image.hasAlphaChannel());
    for (QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        QCOMPARE(image.pixelColor(corner).alpha(), 0);

    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            opaque += image.pixelColor(x, y).alpha() == 255 ? 1 : 0;
    QVERIFY2(opaque >= 16 * 16 / 8, QByteArray::number(opaque));
}

// White is part of this picture's subject, so it must not turn transparent
// along with the ground.
void PicturesTest::halfWhiteDiscKeepsItsWhiteHalf()
{
    const QImage image = PictureNoColour().toImage();
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::white));
    QCOMPARE(image.pixelColor(11, 11), QColor(Qt::black));
}

// The shipped sprite: a 24-bit bottom-up BMP of 32 x 32 pixels that the
// program's bitmap reader accepts, a yellow round body on black with its
// mouth open to the right.
void PicturesTest::spriteFile()
{
    std::array<unsigned char, 54> header{};
    std::ifstream file(SpriteFile, std::ios::binary);
    QVERIFY2(file.read(reinterpret_cast<char*>(header.data()), header.size()), SpriteFile);
    QCOMPARE(char(header[0]), 'B');
    QCOMPARE(char(header[1]), 'M');
    QCOMPARE(LittleEndian(header, 28, 2), 24u);
    QCOMPARE(LittleEndian(header, 22, 4), 32u); // positive height: bottom-up

    platform::Bitmap sprite;
    sprite.LoadFromFile(SpriteFile);
    QCOMPARE(sprite.Width(), 32);
    QCOMPARE(sprite.Height(), 32);

    const QImage& image = sprite.Image();
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(image.pixelColor(corner), QColor(Qt::black));
    const QColor body = image.pixelColor(6, 16);
    QVERIFY(body.red() > 200 && body.green() > 170 && body.blue() < 80);
    QVERIFY(!IsBlack(image.pixelColor(16, 24)));
    QVERIFY(IsBlack(image.pixelColor(28, 16))); // the mouth
    QVERIFY(IsBlack(image.pixelColor(17, 7)));  // the eye
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
