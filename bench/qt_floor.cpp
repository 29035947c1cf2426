// The least a Qt Widgets program pays on a desktop for what lifegame does on
// an empty board at track bar position 50: a precise timer firing every
// 20 ms, and at each tick one small widget, the size of the generation
// counter, repainted and sent to the X server. Its paint is a single fill,
// the cheapest a paint that changes can be. bench/lifegame-cpu measures it
// beside the program as the floor under the program's figure; it stands in
// for nothing the program does beyond that.
//
//   bench_qt_floor      runs until it is ended

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

namespace {

// A widget that shows a new shade at each tick.
class Tick : public QWidget {
public:
    explicit Tick(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void Next()
    {
        ++count_;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromHsv(static_cast<int>(count_ % 360), 40, 240));
    }

private:
    long long count_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // The pixels go through the X connection, as lifegame sends them.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle("bench_qt_floor");
    window.setFixedSize(512, 572);
    auto* tick = new Tick(&window);
    tick->setGeometry(0, 553, 100, 19);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, tick, &Tick::Next);
    window.show();
    timer.start();
    return QApplication::exec();
}
