#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <optional>

class QEvent;

namespace kvl {

class TIniFile;

// The base of every window that keeps its layout in the ini file, under the
// section named as the window (its objectName). TBase is the Qt window class
// (QMainWindow or QDialog).
//
// The most-derived class runs DoCreate() as the last step of its
// construction, which opens the ini file and runs LoadSettings, and
// DoDestroy() once its window is done with (when the window closes, or at the
// start of its destruction), which runs SaveSettings and writes the file.
// A derived window adds its keys by overriding the two and calling the base
// where it keeps its bounds (a window without stored bounds does not).
template <class TBase> class TMForm : public TBase {
public:
    explicit TMForm(QWidget* parent = nullptr) : TBase(parent) {}

    // The ini file the settings live in.
    virtual QString GetIniFileName() const;

protected:
    // The bounds, keys "Top", "Left", "Height", "Width" (the frame's position
    // and the client size in pixels), each applied when it is stored and
    // usable: a size of at least one pixel (larger than every screen, it is
    // cut to the largest), a position that leaves the window's top on a
    // screen; otherwise the window keeps its designed size or position (a
    // dialog then opens centred on its parent). Then "WindowState".
    virtual void LoadSettings(const TIniFile& ini);
    // The bounds the window has, or had last, in the normal state (a position
    // only once the window has had one), and "WindowState" in every state.
    virtual void SaveSettings(TIniFile& ini) const;

    void DoCreate();
    // A failed write of the ini file is shown in a message box.
    void DoDestroy();

    // The window's state as stored: 0 normal, 1 minimized, 2 maximized.
    int StoredWindowState() const;
    // Applies a stored state; other values change nothing. A dialog is never
    // started minimized: the window it belongs to would wait on nothing
    // visible.
    void ApplyWindowState(int state);

    bool event(QEvent* e) override;

private:
    bool IsNormal() const;

    // The bounds of the normal state, kept while the window is maximized or
    // minimized; no position before the window has been placed.
    QSize m_normalSize;
    std::optional<QPoint> m_normalPos;
};

extern template class TMForm<QMainWindow>;
extern template class TMForm<QDialog>;

} // namespace kvl
