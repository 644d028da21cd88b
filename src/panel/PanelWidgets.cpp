/*
 * Paints the panel's custom controls: a round lamp, a push button that stays pressed, and a
 * backdrop canvas, plus lampQColor, which picks a lamp's fill from its LampColor. None of them
 * takes keyboard focus, so key presses go to the window. OvalWidget emits pressed and passes the
 * press on to its parent; BevelButton becomes checked on a click and stays checked until code
 * calls setChecked(false).
 */
#include "panel/PanelWidgets.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

QColor lampQColor(LampColor color)
{
    switch (color) {
    case LampColor::Grey: return QColor(0xC0, 0xC0, 0xC0);
    case LampColor::Yellow: return QColor(255, 255, 0);
    case LampColor::Black: return QColor(0, 0, 0);
    case LampColor::Red: return QColor(255, 0, 0);
    }
    // A value outside the four enumerators gets the same fill as Grey.
    return QColor(0xC0, 0xC0, 0xC0);
}

OvalWidget::OvalWidget(const QColor &fill, const QColor &border, qreal borderWidth,
                       QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
    , m_borderWidth(borderWidth)
{
    setFocusPolicy(Qt::NoFocus);
}

void OvalWidget::setFillColor(const QColor &color)
{
    // An unchanged colour schedules no repaint.
    if (m_fill == color)
        return;
    m_fill = color;
    update();
}

void OvalWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the circle is inset by half the border width to keep
    // the whole stroke inside; a width of 2 on a 33-pixel widget draws a 31-pixel circle.
    const qreal inset = m_borderWidth / 2.0;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setBrush(m_fill);
    // A zero-width QPen would still draw a one-pixel cosmetic line, so a zero border means no pen
    // at all.
    if (m_borderWidth > 0)
        p.setPen(QPen(m_border, m_borderWidth));
    else
        p.setPen(Qt::NoPen);
    p.drawEllipse(circle);
}

void OvalWidget::mousePressEvent(QMouseEvent *event)
{
    emit pressed();
    // The press is not consumed.
    event->ignore();
}

BevelButton::BevelButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
    , m_caption(caption)
{
    // Checkable, so isChecked() can carry the pressed look that paintEvent draws.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(caption);
}

void BevelButton::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

// QAbstractButton calls this on each click; a second click on a pressed button still emits clicked
// but leaves it checked.
void BevelButton::nextCheckState()
{
    // Sticky: a click presses, only the program releases.
    setChecked(true);
}

void BevelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool sunk = isDown() || isChecked();
    // The 1.5-pixel inset matches the 1.5-wide outline pen, so the stroke stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(r, 7, 7);

    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (sunk) {
        g.setColorAt(0.0, QColor(0xf2, 0xb8, 0x4b));
        g.setColorAt(1.0, QColor(0xf8, 0xd4, 0x86));
    } else if (underMouse()) {
        g.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
        g.setColorAt(1.0, QColor(0xdc, 0xe0, 0xe6));
    } else {
        g.setColorAt(0.0, QColor(0xfa, 0xfa, 0xfb));
        g.setColorAt(1.0, QColor(0xcf, 0xd4, 0xdb));
    }
    p.fillPath(path, g);
    p.setPen(QPen(sunk ? QColor(0x8a, 0x5a, 0x10) : QColor(0x5d, 0x63, 0x6b), 1.5));
    p.drawPath(path);
    if (sunk) {
        // Inner shadow along the top edge so the button reads as pushed in.
        p.setPen(QPen(QColor(0, 0, 0, 60), 2));
        p.drawLine(QPointF(r.left() + 6, r.top() + 2), QPointF(r.right() - 6, r.top() + 2));
    }

    p.setPen(Qt::black);
    p.setFont(font());
    // When sunk, both text insets grow by one pixel, so the text box keeps its height but moves
    // one pixel down with the button face.
    const QRectF textRect = r.adjusted(6, sunk ? 3 : 2, -6, sunk ? 1 : 0);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

BackdropCanvas::BackdropCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void BackdropCanvas::setBackdrop(const QPixmap &picture)
{
    m_backdrop = picture;
    update();
}

void BackdropCanvas::paintEvent(QPaintEvent *)
{
    // With no picture set, nothing is painted and the parent's background shows through.
    if (m_backdrop.isNull())
        return;
    QPainter p(this);
    // Drawn at its own size, not scaled; whatever reaches past the widget is clipped.
    p.drawPixmap(0, 0, m_backdrop);
}
