// The paint area's frames: an owner that keeps a frame of what it shows takes
// a new one once a paint event, before the rectangles are drawn from it, and
// never again in the paint it asked for itself; a paint Qt sends of its own
// draws the new frame, and what that frame changed reaches the screen next.

#include "PaintBox.h"

#include <QRegion>
#include <QTest>

#include <utility>
#include <vector>

namespace {

QRect QRectOf(const platform::TRect& r) { return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top}; }

// A paint area whose owner records, in order, each new frame it is asked
// for ("frame") and each rectangle drawn (its clip rectangle); a new frame
// changes the parts given in Changes, once.
class RecordingBox {
public:
    platform::TPaintBox Box;
    std::vector<platform::TRect> Changes;
    QStringList Log;

    RecordingBox()
    {
        Box.resize(64, 64);
        Box.OnNewFrame = [this] {
            Log << "frame";
            return std::exchange(Changes, {});
        };
        Box.OnPaint = [this](platform::Canvas& canvas) {
            const platform::TRect clip = canvas.ClipRect();
            Log << QString("%1,%2 %3x%4")
                       .arg(clip.Left)
                       .arg(clip.Top)
                       .arg(clip.Right - clip.Left)
                       .arg(clip.Bottom - clip.Top);
        };
        Box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Box));
        QCoreApplication::processEvents();
        Log.clear();
    }
};

// Four squares on a diagonal: each in a band of its own, so that a region of
// them stays four rectangles.
const std::vector<platform::TRect> Diagonal{{0, 0, 8, 8}, {16, 16, 24, 24}, {32, 32, 40, 40}, {48, 48, 56, 56}};
const QStringList DiagonalPainted{"0,0 8x8", "16,16 8x8", "32,32 8x8", "48,48 8x8"};

} // namespace

class PaintBoxTest : public QObject {
    Q_OBJECT
private slots:
    void aPaintOfManyRectanglesTakesOneNewFrameFirst();
    void aRepaintOfANewFrameTakesNoOtherAndPaintsWhatItChanged();
    void whatAFrameTakenForAGrabChangedReachesTheScreenNext();
};

void PaintBoxTest::aPaintOfManyRectanglesTakesOneNewFrameFirst()
{
    RecordingBox recording;
    QRegion region;
    for (const platform::TRect& part : Diagonal)
        region += QRectOf(part);
    recording.Box.repaint(region);
    QCOMPARE(recording.Log, QStringList{"frame"} + DiagonalPainted);
}

void PaintBoxTest::aRepaintOfANewFrameTakesNoOtherAndPaintsWhatItChanged()
{
    RecordingBox recording;
    recording.Changes = Diagonal;
    recording.Box.RepaintNewFrame();
    QCOMPARE(recording.Log, QStringList{"frame"} + DiagonalPainted);

    // A frame that changed nothing repaints nothing.
    recording.Log.clear();
    recording.Box.RepaintNewFrame();
    QCOMPARE(recording.Log, QStringList{"frame"});

    // The paint after it, one the window did not ask for, takes a frame again.
    recording.Log.clear();
    recording.Box.repaint(QRectOf(Diagonal[1]));
    QCOMPARE(recording.Log, (QStringList{"frame", "16,16 8x8"}));
}

void PaintBoxTest::whatAFrameTakenForAGrabChangedReachesTheScreenNext()
{
    // A grab paints into a picture: the parts its frame changed, inside the
    // grabbed area too, are still to be repainted on the screen.
    RecordingBox recording;
    recording.Changes = {Diagonal[0], Diagonal[3]};
    recording.Box.grab();
    QCOMPARE(recording.Log, (QStringList{"frame", "0,0 64x64"}));
    recording.Log.clear();
    QTRY_COMPARE(recording.Log, (QStringList{"frame", "0,0 8x8", "48,48 8x8"}));
}

QTEST_MAIN(PaintBoxTest)
#include "paint_box_test.moc"
