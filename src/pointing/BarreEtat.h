#pragma once
#include <QStatusBar>

// The status line of the tool windows: a hint longer than the room beside the permanent panels
// wraps onto more lines instead of being cut, and the line grows to hold it.
class BarreEtat : public QStatusBar
{
    Q_OBJECT
public:
    explicit BarreEtat(QWidget* parent = nullptr);

    // Where the message is written, left of the permanent panels.
    QRect zoneMessage() const;
    // Lines the current message takes there.
    int lignesMessage() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ajusteHauteur();
    int m_hauteurLigne = 0;
};
