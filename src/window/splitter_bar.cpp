// SPDX-License-Identifier: MIT
#include "window/splitter_bar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Qt's button flags become the mask that moved() promises, 1 left, 2 right and 4 middle, added up:
// left and middle held together give 5, and no button gives 0.
int buttonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}
} // namespace

SplitterBar::SplitterBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_colour(palette().color(QPalette::Window))
{
    setCursor(orientation == Qt::Horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    // With tracking on, moves also arrive with no button held; they are sent on with a mask of 0,
    // which SplitterDrag's moves ignore.
    setMouseTracking(true);
}

void SplitterBar::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void SplitterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressed();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    emit moved(buttonMask(event->buttons()), at.x(), at.y());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit released();
}
