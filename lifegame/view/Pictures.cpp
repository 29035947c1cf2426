#include "Pictures.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr int ToolSize = 16;

// Colours shared by the tool bar pictures, so the set looks like one family.
const QColor OutlineGrey(0x5a, 0x5a, 0x5a);
const QColor SymbolDark(0x22, 0x22, 0x22);

QImage TransparentImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Sets the pixels marked in a pattern of rows, its top-left corner at
// (left, top): '#' takes the first colour, '+' the second. Small symbols are
// laid out pixel by pixel because at 16 x 16 a drawn shape goes soft.
void PutPattern(QImage& image, std::initializer_list<const char*> rows, int left, int top, QColor hash,
                QColor plus = QColor())
{
    int y = top;
    for (const char* row : rows) {
        for (int x = left; *row != '\0'; ++row, ++x) {
            if (*row == '#')
                image.setPixelColor(x, y, hash);
            else if (*row == '+')
                image.setPixelColor(x, y, plus);
        }
        ++y;
    }
}

// The round ground of the pictures that show a disc: the full 16 x 16 square
// less half a pixel all round, so the outline falls on whole pixels.
QRectF DiscRect() { return QRectF(0.5, 0.5, ToolSize - 1, ToolSize - 1); }

void StartSmooth(QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing, true); }

// A lit grey disc with a darker rim: the ground of the play, stop and step
// pictures.
void DrawGreyDisc(QPainter& painter)
{
    QRadialGradient light(QPointF(5.5, 5.0), 11.0);
    light.setColorAt(0.0, QColor(0xf4, 0xf4, 0xf4));
    light.setColorAt(1.0, QColor(0xa8, 0xa8, 0xa8));
    painter.setPen(QPen(OutlineGrey, 1.0));
    painter.setBrush(light);
    painter.drawEllipse(DiscRect());
}

void FillTriangle(QPainter& painter, QPointF a, QPointF b, QPointF c, const QColor& colour)
{
    const QPointF points[] = {a, b, c};
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(points, 3);
}

// Boundaries of the emblem's grid: line i covers [Boundary(i), Boundary(i) +
// line) and the squares lie between the lines.
int GridBoundary(int index, int size, int line) { return static_cast<int>(std::lround(index * (size - line) / 3.0)); }

void DrawEmblemDisc(QPainter& painter, const QRect& square)
{
    // In the smallest icons a disc would fill its square and merge with the
    // grid lines, so there it is a solid dot inside a one-pixel white ring.
    if (square.width() <= 5) {
        painter.fillRect(square.adjusted(1, 1, -1, -1), Qt::black);
        return;
    }
    const double diameter = square.width() * 0.78;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(square).center(), diameter / 2.0, diameter / 2.0);
}

// Columns and rows of the emblem's discs: the glider moving down and right.
constexpr int GliderDiscs[5][2] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

void DrawGearOutline(QPainter& painter, QPointF centre)
{
    QPainterPath teeth;
    for (int tooth = 0; tooth < 8; ++tooth) {
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(tooth * 45.0);
        QPainterPath bar;
        bar.addRect(QRectF(-1.25, -6.5, 2.5, 13.0));
        teeth = teeth.united(turn.map(bar));
    }
    QPainterPath body;
    body.addEllipse(centre, 4.6, 4.6);
    QPainterPath hole;
    hole.addEllipse(centre, 1.8, 1.8);
    const QPainterPath gear = teeth.united(body).subtracted(hole);

    QLinearGradient light(centre - QPointF(6, 6), centre + QPointF(6, 6));
    light.setColorAt(0.0, QColor(0xe0, 0xe0, 0xe0));
    light.setColorAt(1.0, QColor(0x8c, 0x8c, 0x8c));
    painter.setPen(QPen(OutlineGrey, 0.9));
    painter.setBrush(light);
    painter.drawPath(gear);
}

// A pencil lying from the bottom left (its point) to the top right.
void DrawPencil(QPainter& painter)
{
    painter.save();
    painter.translate(10.0, 10.0);
    painter.rotate(-45.0);
    const QPointF point[] = {{-8.2, 0.0}, {-4.8, -1.9}, {-4.8, 1.9}};
    painter.setPen(QPen(QColor(0x6b, 0x4e, 0x00), 0.8));
    painter.setBrush(QColor(0xf2, 0xd7, 0xa4));
    painter.drawPolygon(point, 3);
    painter.setBrush(QColor(0xf5, 0xc4, 0x12));
    painter.drawRect(QRectF(-4.8, -1.9, 11.0, 3.8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(SymbolDark);
    const QPointF lead[] = {{-8.2, 0.0}, {-6.8, -0.8}, {-6.8, 0.8}};
    painter.drawPolygon(lead, 3);
    painter.setBrush(QColor(0xfb, 0xe8, 0x7a));
    painter.drawRect(QRectF(-4.4, -1.5, 10.2, 1.1));
    painter.restore();
}

// One grey block of the insert-shapes picture: a bevelled 6 x 6 square whose
// outline it shares with its neighbours.
void PutBlock(QImage& image, int left, int top)
{
    const QColor face(0xb4, 0xb4, 0xb4);
    const QColor light(0xec, 0xec, 0xec);
    const QColor edge(0x50, 0x50, 0x50);
    PutPattern(image, {"######", "#+++##", "#+...#", "#+...#", "##...#", "######"}, left, top, edge, light);
    for (int y = top + 2; y < top + 5; ++y)
        for (int x = left + 2; x < left + 5; ++x)
            image.setPixelColor(x, y, face);
}

} // namespace

QImage GliderEmblem(int size)
{
    size = std::max(size, ToolSize);
    const int line = std::max(1, size / 100);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);

    QPainter painter(&image);
    auto square = [&](int column, int row) {
        const int left = GridBoundary(column, size, line) + line;
        const int top = GridBoundary(row, size, line) + line;
        return QRect(left, top, GridBoundary(column + 1, size, line) - left, GridBoundary(row + 1, size, line) - top);
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(square(column, row), Qt::white);

    StartSmooth(painter);
    for (const auto& disc : GliderDiscs)
        DrawEmblemDisc(painter, square(disc[0], disc[1]));
    return image;
}

QIcon GliderIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(GliderEmblem(size)));
    return icon;
}

QPixmap PictureNew()
{
    QImage image = TransparentImage(ToolSize);
    const QColor orange(0xf0, 0x7a, 0x14);
    const QColor rim(0xb8, 0x52, 0x00);
    // An orange badge with trimmed corners, its rim one shade darker.
    const int top = 3;
    const int bottom = 13;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < ToolSize; ++x) {
            const bool rowEdge = y == top || y == bottom;
            const bool columnEdge = x == 0 || x == ToolSize - 1;
            if (!(rowEdge && columnEdge))
                image.setPixelColor(x, y, rowEdge || columnEdge ? rim : orange);
        }
    // N, E and W, five pixels tall.
    PutPattern(image, {"#..#.###.#...#", "##.#.#...#...#", "#.##.###.#.#.#", "#..#.#...#.#.#", "#..#.###..#.#."}, 1, 6,
               Qt::white);
    return QPixmap::fromImage(image);
}

QPixmap PictureColourWheel()
{
    QImage image = TransparentImage(ToolSize);
    QPainter painter(&image);
    StartSmooth(painter);
    const QPointF centre(8.0, 8.0);
    QConicalGradient hues(centre, 0.0);
    const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
    for (int i = 0; i < 7; ++i)
        hues.setColorAt(i / 6.0, stops[i]);
    painter.setPen(QPen(OutlineGrey, 1.0));
    painter.setBrush(hues);
    painter.drawEllipse(DiscRect());

    // Paler towards the middle, as a colour wheel is.
    QRadialGradient pale(centre, 6.0);
    pale.setColorAt(0.0, QColor(255, 255, 255, 230));
    pale.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(pale);
    painter.drawEllipse(centre, 6.0, 6.0);
    return QPixmap::fromImage(image);
}

QPixmap PictureNoColour()
{
    QImage image = TransparentImage(ToolSize);
    QPainter painter(&image);
    StartSmooth(painter);
    QPainterPath disc;
    disc.addEllipse(DiscRect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(disc);

    // The lower right half black, split along the rising diagonal.
    painter.setClipPath(disc);
    FillTriangle(painter, {ToolSize, 0}, {ToolSize, ToolSize}, {0, ToolSize}, Qt::black);
    painter.setClipping(false);

    painter.setPen(QPen(OutlineGrey, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(disc);
    return QPixmap::fromImage(image);
}

QPixmap PicturePlay()
{
    QImage image = TransparentImage(ToolSize);
    QPainter painter(&image);
    StartSmooth(painter);
    DrawGreyDisc(painter);
    FillTriangle(painter, {6.0, 4.0}, {6.0, 12.0}, {12.0, 8.0}, SymbolDark);
    return QPixmap::fromImage(image);
}

QPixmap PictureStop()
{
    QImage image = TransparentImage(ToolSize);
    QPainter painter(&image);
    StartSmooth(painter);
    DrawGreyDisc(painter);
    painter.fillRect(QRect(5, 5, 6, 6), SymbolDark);
    return QPixmap::fromImage(image);
}

QPixmap PictureStep()
{
    QImage image = TransparentImage(ToolSize);
    QPainter painter(&image);
    StartSmooth(painter);
    DrawGreyDisc(painter);
    FillTriangle(painter, {3.5, 4.5}, {3.5, 11.5}, {8.0, 8.0}, SymbolDark);
    FillTriangle(painter, {8.0, 4.5}, {8.0, 11.5}, {12.5, 8.0}, SymbolDark);
    return QPixmap::fromImage(image);
}

QPixmap PictureRules()
{
    QImage image = TransparentImage(ToolSize);
    QPainter painter(&image);
    StartSmooth(painter);
    DrawGearOutline(painter, QPointF(7.0, 7.0));
    DrawPencil(painter);
    return QPixmap::fromImage(image);
}

QPixmap PictureInsertShapes()
{
    QImage image = TransparentImage(ToolSize);
    PutBlock(image, 0, 1);
    PutBlock(image, 5, 1);
    PutBlock(image, 0, 6);
    PutPattern(image,
               {"...####...", "...#++#...", "...#++#...", "####++####", "#++++++++#", "#++++++++#", "####++####",
                "...#++#...", "...#++#...", "...####..."},
               6, 6, QColor(0x1e, 0x6b, 0x1e), QColor(0x3c, 0xc0, 0x3c));
    return QPixmap::fromImage(image);
}

QPixmap PictureAbout()
{
    QImage image = TransparentImage(ToolSize);
    {
        QPainter painter(&image);
        StartSmooth(painter);
        QRadialGradient light(QPointF(5.5, 5.0), 11.0);
        light.setColorAt(0.0, QColor(0x6c, 0xaa, 0xf0));
        light.setColorAt(1.0, QColor(0x16, 0x55, 0xb0));
        painter.setPen(QPen(QColor(0x10, 0x3c, 0x80), 1.0));
        painter.setBrush(light);
        painter.drawEllipse(DiscRect());
    }
    PutPattern(image, {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."}, 5, 3,
               Qt::white);
    return QPixmap::fromImage(image);
}

QIcon CheckMarkIcon()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QImage image = TransparentImage(size);
        QPainter painter(&image);
        StartSmooth(painter);
        painter.scale(size / 16.0, size / 16.0);
        const QPointF stroke[] = {{2.5, 8.5}, {6.0, 12.0}, {13.5, 3.5}};
        // A dark green edge under a bright stroke keeps the mark clear on
        // any button face.
        painter.setPen(QPen(QColor(0x17, 0x5c, 0x17), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(stroke, 3);
        painter.setPen(QPen(QColor(0x3c, 0xbe, 0x3c), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(stroke, 3);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
