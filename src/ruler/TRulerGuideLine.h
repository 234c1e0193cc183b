#pragma once

#include <QLine>
#include <QWidget>

#include <vector>

// The dotted guide lines the ruler draws over the editor's text while a marker or a margin is
// dragged. A transparent layer over the editor's client area that lets every input through.
// Drawing a line that is already there removes it, so a line is moved by drawing it at the old
// place and at the new one.
class TRulerGuideLine : public QWidget {
    Q_OBJECT
public:
    // A layer over client, covering it whole.
    explicit TRulerGuideLine(QWidget* client);

    void DrawLine(const QLine& line);
    const std::vector<QLine>& Lines() const { return FLines; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::vector<QLine> FLines;
};
