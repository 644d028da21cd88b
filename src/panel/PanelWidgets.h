#pragma once

#include "state/PanelState.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QWidget>

// How a shutter lamp's state looks on screen.
QColor lampQColor(LampColor color);

// A filled circle with an optional border; reports a mouse press on it.
class OvalWidget : public QWidget
{
    Q_OBJECT

public:
    OvalWidget(const QColor &fill, const QColor &border, qreal borderWidth,
               QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    QColor borderColor() const { return m_border; }
    qreal borderWidth() const { return m_borderWidth; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    qreal m_borderWidth;
};

// A large push button that stays pressed once clicked until the program releases it.
// Only a click reports (clicked); setting the pressed state from code runs nothing.
// The caption is drawn as plain text: an "&" is shown, never made a shortcut.
class BevelButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BevelButton(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QSize sizeHint() const override { return {150, 72}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    QString m_caption;
};

// Shows its backdrop picture at its top-left corner and nothing else.
class BackdropCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit BackdropCanvas(QWidget *parent = nullptr);

    const QPixmap &backdrop() const { return m_backdrop; }
    void setBackdrop(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
};
