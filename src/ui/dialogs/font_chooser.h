#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kvl {

// The installed font families fit for the text area, sorted: those of fixed
// pitch, counting the dual-width ones whose Latin characters all have one
// width and whose Japanese characters are twice as wide (the CJK monospace
// fonts), with Latin letters and no symbol fonts.
QStringList FixedPitchFamilies();

// Chooses the text area's font among FixedPitchFamilies: a family from the
// list (so only an installed one; OK waits for a choice when the initial
// face is not offered) and a point size, with a sample.
class TFontChooser : public QDialog {
    Q_OBJECT

public:
    explicit TFontChooser(const QFont& initial, QWidget* parent = nullptr);

    // The chosen family and size.
    QFont SelectedFont() const;

    QListWidget* LsbFamilies() const { return m_families; }
    QSpinBox* EdtSize() const { return m_size; }

private:
    void UpdateSample();

    QFont m_initial;
    QListWidget* m_families;
    QSpinBox* m_size;
    QLabel* m_sample;
    QPushButton* m_ok = nullptr;
};

} // namespace kvl
