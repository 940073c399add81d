#pragma once

#include <QList>
#include <QObject>
#include <QToolBar>

class QMainWindow;

namespace kvl {

class TIniFile;

// A band of the cool bar: a toolbar that stays in the top area of its main
// window and does not float. Its width is what its buttons need, or the
// width given to it, which places the band after it on the same row.
class TCoolBand : public QToolBar {
    Q_OBJECT

public:
    explicit TCoolBand(QWidget* parent = nullptr);

    // 0: the width its buttons need.
    int BandWidth() const { return m_bandWidth; }
    void SetBandWidth(int width);

    QSize sizeHint() const override;

private:
    int m_bandWidth = 0;
};

// The cool bar: the bands of a main window's top toolbar area, in rows. A
// band's identifier is its index in the designed order.
class TCoolBar : public QObject {
    Q_OBJECT

public:
    struct TBandPlace {
        int ID;
        int Width;
        // The band starts a new row (never the band at position 0).
        bool Break;
    };

    // The window already holds the bands in its top area, in this order,
    // on one row.
    TCoolBar(QMainWindow* window, const QList<TCoolBand*>& bands);

    const QList<TCoolBand*>& Bands() const { return m_bands; }
    // The bands as they stand now, from the first row's left end: position,
    // row break and width (to the next band of the same row, which includes
    // a gap the user left before it; the band's own width when it ends its
    // row or is hidden).
    QList<TBandPlace> Places() const;
    // Puts the bands into these places, in one update of the window. The
    // last band of a row takes the rest of the row, whatever width it has.
    void Arrange(const QList<TBandPlace>& places);

private:
    QMainWindow* m_window;
    QList<TCoolBand*> m_bands;
    // The identifiers in position order, as last arranged.
    QList<int> m_order;
};

// The keys name + "_Band" + position + "ID", "Width" and "Break" of every
// position. Loading reads them (each defaulting to what the band at that
// position has now) and arranges the bands; without any key stored, or
// when the identifiers are no permutation of the bands, the bands stay as
// designed.
void LoadCoolBarLayout(const TIniFile& ini, const QString& section, TCoolBar* bar);
void SaveCoolBarLayout(TIniFile& ini, const QString& section, const TCoolBar* bar);

} // namespace kvl
