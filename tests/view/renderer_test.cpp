#include "BoardFrame.h"
#include "LifeSimulation.h"
#include "QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <optional>
#include <random>

// How a board looks on the screen: the board's frame painted as a paint
// event paints it, into a picture of exactly 8 pixels a cell.

namespace {

// Paints the board's frame into the clip rectangle of a fresh image; the
// whole image when the rectangle is empty. Anything left unpainted stays
// magenta, a colour no display mode draws.
QImage Render(const LSArray_t& cells, int width, int height, DisplayMode mode, const QRect& clip = {})
{
    BoardFrame frame(width, height);
    frame.Show(cells, mode, std::nullopt);
    QImage image(8 * width, 8 * height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter, clip.isEmpty() ? image.rect() : clip);
    frame.Paint(canvas);
    return image;
}

LSArray_t Board(int width, int height, std::initializer_list<std::array<int, 3>> live)
{
    LSArray_t cells(static_cast<std::size_t>((width + 2) * (height + 2)));
    for (const auto& [column, row, value] : live)
        cells[static_cast<std::size_t>(column + row * (width + 2))] = static_cast<std::uint8_t>(value);
    return cells;
}

constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000, Red = 0xFFFF0000, Yellow = 0xFFFFFF00, Blue = 0xFF0000FF,
               Green = 0xFF008000;

bool OnGrid(int x, int y) { return x % 8 == 0 || y % 8 == 0; }

} // namespace

TEST(Renderer, EmptyBoardIsWhiteWithBlackLinesEveryEightPixels)
{
    for (int size : {64, 48}) {
        const QImage image = Render(Board(size, size, {}), size, size, DisplayMode::BlackWhite);
        ASSERT_EQ(image.size(), QSize(8 * size, 8 * size));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), OnGrid(x, y) ? Black : White) << size << ": " << x << "," << y;
    }
}

TEST(Renderer, LiveCellCoversItsUpperLeftGridLinesOnly)
{
    const QImage image = Render(Board(64, 64, {{1, 1, 3}}), 64, 64, DisplayMode::Colour);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(image.pixel(x, y), Red) << x << "," << y;
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(image.pixel(8, k), Black);
        EXPECT_EQ(image.pixel(k, 8), Black);
    }
    EXPECT_EQ(image.pixel(9, 1), White);
}

TEST(Renderer, AdjacentCellsJoinIntoOneBlock)
{
    const QImage image = Render(Board(64, 64, {{1, 1, 2}, {2, 1, 4}}), 64, 64, DisplayMode::BlackWhite);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.pixel(x, y), Black) << x << "," << y;
    EXPECT_EQ(image.pixel(17, 1), White);
    EXPECT_EQ(image.pixel(1, 9), White);
}

TEST(Renderer, PalettesOfTheModes)
{
    const LSArray_t cells = Board(8, 8, {{2, 2, 1}, {4, 2, 2}, {6, 2, 3}, {8, 2, 4}});
    const struct {
        DisplayMode mode;
        QRgb background, grid, v1, v2, v3, v4;
    } cases[] = {
        {DisplayMode::BlackWhite, White, Black, Black, Black, Black, Black},
        {DisplayMode::Colour, White, Black, Blue, Green, Red, Yellow},
        {DisplayMode::Sprite, Black, Black, Yellow, Yellow, Yellow, Yellow},
    };
    for (const auto& c : cases) {
        const QImage image = Render(cells, 8, 8, c.mode);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(image.pixel(3, 3), c.background) << "mode " << mode;
        EXPECT_EQ(image.pixel(0, 3), c.grid) << "mode " << mode;
        EXPECT_EQ(image.pixel(11, 11), c.v1) << "mode " << mode;
        EXPECT_EQ(image.pixel(27, 11), c.v2) << "mode " << mode;
        EXPECT_EQ(image.pixel(43, 11), c.v3) << "mode " << mode;
        EXPECT_EQ(image.pixel(59, 11), c.v4) << "mode " << mode;
    }
}

TEST(Renderer, LiveBorderCellIsNotDrawn)
{
    // Border cells on every side; the 6 x 6 image shows only the interior.
    const QImage image =
        Render(Board(6, 6, {{0, 3, 1}, {7, 3, 1}, {3, 0, 1}, {3, 7, 1}, {0, 0, 1}}), 6, 6, DisplayMode::BlackWhite);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), OnGrid(x, y) ? Black : White) << x << "," << y;
}

TEST(Renderer, DrawsNothingOutsideTheClipRectangle)
{
    // Inside a paint event only the area to repaint is drawn; what lies
    // around it keeps the picture it had.
    const QImage image =
        Render(Board(8, 8, {{2, 2, 1}, {6, 6, 1}}), 8, 8, DisplayMode::BlackWhite, QRect(8, 8, 16, 16));
    EXPECT_EQ(image.pixel(9, 9), Black); // the live cell (2, 2)
    EXPECT_EQ(image.pixel(17, 17), White);
    EXPECT_EQ(image.pixel(16, 20), Black); // a grid line inside
    for (const QPoint outside : {QPoint(30, 30), QPoint(30, 32), QPoint(7, 7), QPoint(24, 8), QPoint(43, 43)})
        EXPECT_EQ(image.pixel(outside), QColor(Qt::magenta).rgb()) << outside.x() << "," << outside.y();
}

TEST(Renderer, AClipRectangleThatCutsCellsShowsThemAsTheWholeDrawingDoes)
{
    // A paint event may ask for any rectangle, such as the part of the
    // window another one uncovered.
    std::mt19937 random(7);
    LSArray_t cells(static_cast<std::size_t>(66 * 66));
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = random() % 3 == 0 ? static_cast<std::uint8_t>(1 + random() % 4) : 0;
    const QImage whole = Render(cells, 64, 64, DisplayMode::Colour);
    for (const QRect clip : {QRect(3, 5, 9, 1), QRect(7, 7, 2, 2), QRect(1, 9, 100, 47), QRect(505, 300, 7, 212),
                             QRect(0, 0, 1, 512), QRect(255, 255, 1, 1)}) {
        const QImage image = Render(cells, 64, 64, DisplayMode::Colour, clip);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                ASSERT_EQ(image.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb())
                    << x << "," << y << " in " << clip.x() << "," << clip.y() << " " << clip.width() << "x"
                    << clip.height();
    }
}

TEST(Renderer, MatchesACellByCellDrawingOnRandomBoards)
{
    // The frame writes each cell's square itself; the picture must be
    // exactly that of one fill per cell, drawn here with QPainter alone:
    // background, grid lines, then every live cell.
    const QRgb palettes[3][5] = {
        {White, Black, Black, Black, Black},
        {White, Blue, Green, Red, Yellow},
        {Black, Yellow, Yellow, Yellow, Yellow},
    };
    std::mt19937 random(5);
    for (const int size : {64, 13})
        for (const DisplayMode mode : {DisplayMode::BlackWhite, DisplayMode::Colour, DisplayMode::Sprite})
            for (const int density : {3, 60, 97}) {
                LSArray_t cells(static_cast<std::size_t>((size + 2) * (size + 2)));
                for (std::size_t i = 0; i < cells.size(); ++i)
                    cells[i] =
                        static_cast<int>(random() % 100) < density ? static_cast<std::uint8_t>(1 + random() % 4) : 0;

                QImage expected(8 * size, 8 * size, QImage::Format_RGB32);
                {
                    QPainter painter(&expected);
                    const QRgb* palette = palettes[static_cast<int>(mode)];
                    painter.fillRect(expected.rect(), QColor(palette[0]));
                    for (int k = 0; k < size; ++k) {
                        painter.fillRect(8 * k, 0, 1, 8 * size, Qt::black);
                        painter.fillRect(0, 8 * k, 8 * size, 1, Qt::black);
                    }
                    for (int row = 1; row <= size; ++row)
                        for (int column = 1; column <= size; ++column)
                            if (const int v = cells[static_cast<std::size_t>(column + row * (size + 2))])
                                painter.fillRect(8 * (column - 1), 8 * (row - 1), 8, 8, QColor(palette[v]));
                }
                EXPECT_TRUE(Render(cells, size, size, mode) == expected)
                    << "size " << size << ", mode " << static_cast<int>(mode) << ", density " << density;
            }
}
