// SPDX-License-Identifier: MIT
// What a drag of the horizontal splitter bar costs: DURovoz's move and
// release handlers against a bare bar that only follows the pointer, in one
// run, offscreen. Prints medians per event and their ratios.
// Usage: bench_splitter_drag [moves per round] [rounds]
#include "common.h"
#include "window/desktop_services.h"
#include "window/form1.h"
#include "window/session.h"
#include "window/splitter_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The least a drag can do: a bar that follows the pointer in a window of
// as many widgets as DURovoz's.
class BareBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() == Qt::LeftButton)
            move(0, y() + int(event->position().y()));
    }
};

void send(QWidget* widget, QEvent::Type type, int y, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(20, y), widget->mapToGlobal(QPointF(20, y)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Nanoseconds per move: a drag down and back up, painting after each move.
double moves(QWidget* bar, int count)
{
    send(bar, QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        send(bar, QEvent::MouseMove, i % 2 ? -10 : 10, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const double perMove = double(timer.nsecsElapsed()) / count;
    send(bar, QEvent::MouseButtonRelease, 1, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    return perMove;
}

// Nanoseconds per click (press and release) on the bar, painting after each.
double clicks(QWidget* bar, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        send(bar, QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton);
        send(bar, QEvent::MouseButtonRelease, 1, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) / count;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::offscreenUnlessAsked();
    const Bench::PrivateHome home;
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;

    DesktopServices services;
    Session session(services.store, services.volumes, services.fileSystem, services.messages);
    Form1 window(services.forWindow(), session);
    services.attachTo(&window);
    window.show();

    QWidget bare;
    bare.resize(window.size());
    for (int i = 0; i < 7; ++i)
        (new QWidget(&bare))->setGeometry(10 * i, 10 * i, 100, 50);
    auto* bareBar = new BareBar(&bare);
    bareBar->setGeometry(0, 108, 453, 3);
    bare.show();
    QCoreApplication::processEvents();

    // The two alternate, so that both see the same machine.
    std::vector<double> moveBare, moveOwn, clickBare, clickOwn;
    for (int round = 0; round < rounds; ++round) {
        moveBare.push_back(moves(bareBar, count));
        moveOwn.push_back(moves(window.ui().Separator1, count));
        clickBare.push_back(clicks(bareBar, count / 10));
        clickOwn.push_back(clicks(window.ui().Separator1, count / 10));
    }
    const double mb = Bench::median(moveBare), mo = Bench::median(moveOwn);
    const double cb = Bench::median(clickBare), co = Bench::median(clickOwn);
    std::printf("splitter drag, %d moves and %d clicks a round, %d rounds, medians:\n", count,
                count / 10, rounds);
    std::printf("  move:  bare bar %8.1f us   DURovoz %8.1f us   ratio %.2f\n", mb / 1000,
                mo / 1000, mo / mb);
    std::printf("  click: bare bar %8.1f us   DURovoz %8.1f us   ratio %.2f"
                "  (DURovoz's release stores both list heights)\n",
                cb / 1000, co / 1000, co / cb);
    window.MnuFileExit_Click();
    return 0;
}
