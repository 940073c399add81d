#pragma once

#include "ui/settings/m_form.h"

#include <QStringList>

namespace kvl {

class TInstanceServer;

// The main window's base for the rule that one instance of the program runs
// at a time: the window receives what a second instance hands over and
// raises OnDoubleCreate with it.
class TMutexForm : public TMForm<QMainWindow> {
    Q_OBJECT

public:
    explicit TMutexForm(QWidget* parent = nullptr);

    // The channel on which later starts hand their command lines over.
    void ListenTo(TInstanceServer* server);
    // The activation token the last of them was started with (empty without).
    const QString& ActivationToken() const { return m_activationToken; }

signals:
    // param: the second instance's command line, a delimited list with the
    // delimiter " ".
    void OnDoubleCreate(const QString& param);

protected:
    virtual void DoDoubleCreate(const QString& param);

private:
    QString m_activationToken;
};

// The single-instance check at program start, before any window exists.
// When an instance of the program runs for this user on this display with
// this program folder (see InstanceSocketPath) and DoubleCreatable
// (section "MutexForm" of the ini file) is off, the arguments (the program
// first) go to it, made absolute from this process's working folder, and the
// result is true: the process then ends with status 0 without showing a
// window. Otherwise the result is false, and server listens for later starts
// when no instance runs yet.
bool HandOverToRunningInstance(const QStringList& arguments, const QString& activationToken,
                               TInstanceServer& server);

// Brings the window to the front and gives it the focus; on Wayland through
// the activation token a launcher gave the program, where there is one.
void ForceForegroundWindow(QWidget* window, const QString& activationToken);

} // namespace kvl
