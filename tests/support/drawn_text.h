// SPDX-License-Identifier: MIT
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

// The text a widget draws, as its paint engine is handed it: what the user
// reads, whatever the font renders it as. Each piece of text with the
// point it is drawn at, in the widget's coordinates.
class DrawnText final : public QPaintDevice {
public:
    struct Piece {
        QPointF position;
        QString text;
    };

    explicit DrawnText(QWidget& widget) : m_widget(widget), m_engine(*this)
    {
        widget.render(this, {}, {}, QWidget::DrawChildren);
    }

    // The pieces drawn inside `area`, joined in the order they were drawn.
    [[nodiscard]] QString in(const QRect& area) const
    {
        QString text;
        for (const Piece& piece : m_pieces) {
            if (area.contains(piece.position.toPoint()))
                text += piece.text;
        }
        return text;
    }

    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // The widget's own measures, so that fonts are laid out as on screen.
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget.width();
        case PdmHeight:
            return m_widget.height();
        case PdmWidthMM:
            return m_widget.widthMM();
        case PdmHeightMM:
            return m_widget.heightMM();
        case PdmNumColors:
            return m_widget.colorCount();
        case PdmDepth:
            return m_widget.depth();
        case PdmDpiX:
            return m_widget.logicalDpiX();
        case PdmDpiY:
            return m_widget.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Records text and draws nothing else.
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(DrawnText& device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
        }
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawTextItem(const QPointF& position, const QTextItem& item) override
        {
            m_device.m_pieces.append({painter()->transform().map(position), item.text()});
        }
        [[nodiscard]] Type type() const override { return User; }

    private:
        DrawnText& m_device;
    };

    QWidget& m_widget;
    mutable Engine m_engine;
    QList<Piece> m_pieces;
};
