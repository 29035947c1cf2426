// The main board's frame repainted part by part, as the window does it: only
// where Show reports a change. The picture must always equal a full redraw of
// what the frame shows.

#include "Bitmap.h"
#include "BoardFrame.h"
#include "QtCanvas.h"
#include "ReferenceDrawing.h"
#include "SpriteWalk.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <random>

namespace {

constexpr int Cells = 64;
constexpr int Pixels = 8 * Cells;

// A 32 x 32 picture with every pixel different, so that a sprite drawn the
// wrong way round or a pixel off shows.
platform::Bitmap TestPicture()
{
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb(8 * x, 8 * y, 128));
    platform::Bitmap picture;
    picture.Assign(image);
    return picture;
}

} // namespace

namespace platform {
bool operator==(const TRect& a, const TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
std::ostream& operator<<(std::ostream& out, const TRect& r)
{
    return out << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}
} // namespace platform

namespace {

QRect ToQRect(const platform::TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// The board everything is drawn on at once: the board, then the sprite at
// its own size, mirrored in both axes unless it faces right.
QImage FullRedraw(const LSArray_t& cells, DisplayMode mode, const std::optional<SpritePlacement>& sprite)
{
    QImage image(Pixels, Pixels, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter, image.rect());
    DrawBoard(canvas, cells, Cells, Cells, mode);
    if (sprite) {
        const QImage& picture = sprite->Picture->Image();
        painter.drawImage(8 * sprite->Column, 8 * sprite->Row,
                          sprite->Step > 0 ? picture : picture.mirrored(true, true));
    }
    return image;
}

// A paint area that keeps its pixels between frames, like a widget's backing
// store, and repaints only the parts Show reports.
class Screen {
public:
    Screen() : image_(Pixels, Pixels, QImage::Format_RGB32) { image_.fill(Qt::magenta); }

    // Shows the next frame; returns the parts repainted.
    std::vector<platform::TRect> Show(const LSArray_t& cells, DisplayMode mode,
                                      const std::optional<SpritePlacement>& sprite)
    {
        std::vector<platform::TRect> parts = frame_.Show(cells, mode, sprite);
        QPainter painter(&image_);
        for (const platform::TRect& part : parts) {
            platform::QtCanvas canvas(painter, ToQRect(part));
            frame_.Paint(canvas);
        }
        return parts;
    }

    const QImage& Image() const { return image_; }

private:
    BoardFrame frame_{Cells, Cells};
    QImage image_;
};

LSArray_t EmptyBoard() { return LSArray_t(static_cast<std::size_t>((Cells + 2) * (Cells + 2))); }

std::size_t At(int column, int row) { return static_cast<std::size_t>(column + row * (Cells + 2)); }

} // namespace

TEST(BoardFrame, PartialRepaintsMatchAFullRedrawThroughEditsStepsModesStampsAndSpriteFrames)
{
    const platform::Bitmap picture = TestPicture();
    std::mt19937 random(18);
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    CLifeSimulation engine(Cells, Cells);
    for (int row = 1; row <= Cells; ++row)
        for (int column = 1; column <= Cells; ++column)
            if (uniform(0, 2) == 0)
                engine.SetCell(column, row, CellEdit::Live);
    SpriteWalk walk(Pixels, Pixels);
    bool walking = false;
    DisplayMode mode = DisplayMode::Colour;
    Screen screen;

    for (int frame = 0; frame < 400; ++frame) {
        LSArray_t board = engine.GetBoard();
        bool walkStarts = false;
        std::string what;
        switch (uniform(0, 9)) {
        case 0: // a few cells toggled or recoloured, as clicks do
            what = "edit";
            for (int k = uniform(1, 5); k > 0; --k)
                board[At(uniform(1, Cells), uniform(1, Cells))] = static_cast<std::uint8_t>(uniform(0, 4));
            break;
        case 1: // a shape stamped through the board handle
            what = "stamp";
            for (int row = 0, top = uniform(1, Cells - 5), left = uniform(1, Cells - 5); row < 6; ++row)
                for (int column = 0; column < 6; ++column)
                    if (uniform(0, 1))
                        board[At(left + column, top + row)] = static_cast<std::uint8_t>(uniform(1, 4));
            break;
        case 2: // another display mode, or the same again
            what = "mode";
            mode = static_cast<DisplayMode>(uniform(0, 2));
            break;
        case 3: // the sprite walk starts, first shown where the last one ended, or ends
            what = "sprite on/off";
            walking = !walking;
            walkStarts = walking;
            break;
        case 4:
            what = "reset";
            if (uniform(0, 3) == 0)
                engine.Reset();
            break;
        default: // a generation, with the sprite's step while it walks
            what = "step";
            engine.NextGeneration();
            if (walking && walk.Advance())
                walk.Start(32, 32);
            if (walking)
                walk.Eat(engine);
            break;
        }
        std::optional<SpritePlacement> sprite;
        if (walking)
            sprite = SpritePlacement{&picture, 32, 32, walk.X(), walk.Y(), walk.Step()};

        screen.Show(engine.GetBoard(), mode, sprite);
        ASSERT_TRUE(screen.Image() == FullRedraw(engine.GetBoard(), mode, sprite))
            << "frame " << frame << " after " << what << ", mode " << static_cast<int>(mode);
        if (walkStarts)
            walk.Start(32, 32);
    }
}

TEST(BoardFrame, ReportsOnlyThePixelsThatChange)
{
    const platform::Bitmap picture = TestPicture();
    using Parts = std::vector<platform::TRect>;
    const Parts whole = {{0, 0, Pixels, Pixels}};
    BoardFrame frame(Cells, Cells);
    LSArray_t board = EmptyBoard();

    EXPECT_EQ(frame.Show(board, DisplayMode::BlackWhite, {}), whole) << "the first frame";
    EXPECT_EQ(frame.Show(board, DisplayMode::BlackWhite, {}), Parts{}) << "nothing changed";

    board[At(3, 2)] = 1;
    EXPECT_EQ(frame.Show(board, DisplayMode::BlackWhite, {}), (Parts{{16, 8, 24, 16}})) << "one cell born";
    board[At(3, 2)] = 3;
    EXPECT_EQ(frame.Show(board, DisplayMode::BlackWhite, {}), Parts{}) << "a new colour black and white does not show";
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), whole) << "another mode";
    board[At(3, 2)] = 2;
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), (Parts{{16, 8, 24, 16}})) << "a new colour in colour";

    board[At(1, 5)] = 1;
    board[At(10, 5)] = 4;
    board[At(64, 64)] = 1;
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), (Parts{{0, 32, 80, 40}, {504, 504, 512, 512}}))
        << "a row from its first to its last change";
    board[At(1, 9)] = board[At(11, 9)] = 1;
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), (Parts{{0, 64, 8, 72}, {80, 64, 88, 72}}))
        << "more than eight unchanged squares between two changes split the row";

    board[At(0, 7)] = 1; // the border is never drawn
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), Parts{}) << "a border cell";

    const SpritePlacement left{&picture, 32, 32, 0, 0, 0}, right{&picture, 32, 32, 62, 2, 2};
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, left), (Parts{{0, 0, 32, 32}})) << "the sprite appears";
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, right), (Parts{{0, 0, 32, 32}, {496, 16, 512, 48}}))
        << "the sprite moves, overhanging the right edge";
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), (Parts{{496, 16, 512, 48}})) << "the sprite goes";

    for (int column = 1; column <= Cells; ++column)
        board[At(column, 20)] = board[At(column, 22)] = 1;
    EXPECT_EQ(frame.Show(board, DisplayMode::Colour, {}), (Parts{{0, 152, 512, 176}}))
        << "parts that cover half the rectangle around them become that rectangle";
}

TEST(BoardFrame, CursorFrameIsDrawnOverTheBoardAndRepaintedWhereItWasAndIs)
{
    using Parts = std::vector<platform::TRect>;
    const QRgb magenta = qRgb(255, 0, 255);
    LSArray_t board = EmptyBoard();
    board[At(5, 3)] = 2;
    board[At(1, 1)] = 1;
    for (DisplayMode mode : {DisplayMode::BlackWhite, DisplayMode::Colour, DisplayMode::Sprite}) {
        BoardFrame frame(Cells, Cells);
        QImage image(Pixels, Pixels, QImage::Format_RGB32);
        auto show = [&](const Parts& parts) {
            QPainter painter(&image);
            for (const platform::TRect& part : parts) {
                platform::QtCanvas canvas(painter, ToQRect(part));
                frame.Paint(canvas);
            }
        };
        show(frame.Show(board, mode, {}));
        const QImage plain = image;

        // Around cell (5, 3), whose square is x 32..39, y 16..23: one pixel
        // outside it and one inside, with the cell's own colour within.
        EXPECT_EQ(frame.ShowCursor(CursorCell{5, 3}), (Parts{{31, 15, 41, 25}})) << "mode " << static_cast<int>(mode);
        show({{31, 15, 41, 25}});
        for (const QPoint at : {QPoint(31, 15), QPoint(32, 16), QPoint(40, 24), QPoint(39, 20), QPoint(35, 15)})
            EXPECT_EQ(image.pixel(at), magenta)
                << "mode " << static_cast<int>(mode) << " at " << at.x() << "," << at.y();
        EXPECT_EQ(image.pixel(34, 19), plain.pixel(34, 19)) << "the cell shows within, mode " << static_cast<int>(mode);
        EXPECT_EQ(image.pixel(30, 14), plain.pixel(30, 14)) << "nothing outside, mode " << static_cast<int>(mode);
        EXPECT_EQ(frame.ShowCursor(CursorCell{5, 3}), Parts{}) << "the cursor stays";

        // A board change under the cursor keeps the frame over it.
        board[At(5, 3)] = 0;
        show(frame.Show(board, mode, {}));
        EXPECT_EQ(image.pixel(32, 16), magenta) << "after a change, mode " << static_cast<int>(mode);
        board[At(5, 3)] = 2;
        show(frame.Show(board, mode, {}));

        // At the corner the frame is cut to the area and stays 2 pixels wide.
        EXPECT_EQ(frame.ShowCursor(CursorCell{1, 1}), (Parts{{31, 15, 41, 25}, {0, 0, 9, 9}}))
            << "mode " << static_cast<int>(mode);
        show({{31, 15, 41, 25}, {0, 0, 9, 9}});
        EXPECT_EQ(image.pixel(0, 0), magenta);
        EXPECT_EQ(image.pixel(1, 4), magenta);
        EXPECT_EQ(image.pixel(8, 8), magenta);
        EXPECT_EQ(image.pixel(4, 4), plain.pixel(4, 4));

        // Gone with the focus: the picture is the board alone again.
        EXPECT_EQ(frame.ShowCursor(std::nullopt), (Parts{{0, 0, 9, 9}})) << "mode " << static_cast<int>(mode);
        show({{0, 0, 9, 9}});
        EXPECT_TRUE(image == plain) << "mode " << static_cast<int>(mode);
    }
}
