#pragma once

#include "core/settings/main_config.h"
#include "ui/settings/m_form.h"

#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace kvl {

class TFrmKeyConfig;
class TInputSupportButton;

// The settings dialog "設定": the general settings on the tabs "全般" and
// "編集", the key assignment on "キー設定" and the product on "バージョン情報".
// One instance lives from the program's start to its end, hidden between its
// uses; it keeps the main font, which it reads when it is created and writes
// when it is destroyed (section "FrmMainConfig"; its bounds are not stored).
//
// Each setting's control is bound to its field of the settings record in one
// place, the constructor: WriteToDialog and ReadFromDialog copy every bound
// field. LogSize, UseErrorCheck and ZeroNumbering are carried by controls
// that are never shown.
class TFrmMainConfig : public TMForm<QDialog> {
    Q_OBJECT

public:
    explicit TFrmMainConfig(QWidget* parent = nullptr);
    ~TFrmMainConfig() override;

    // Copies every bound field of the record into its control or back.
    void WriteToDialog(const TMainConfig& config);
    void ReadFromDialog(TMainConfig& config) const;
    // The font that BtnMainFontEdit shows, which the font chooser changes.
    TMainFont ButtonFont() const;
    void SetButtonFont(const TMainFont& font);

    TFrmKeyConfig* KeyConfig() const { return m_keyConfig; }
    QTabWidget* PgcMain() const { return m_pages; }

    // OK: the log folder and the numbering suffix are checked first; a
    // failure is shown and the dialog stays open with nothing taken.
    void accept() override;

protected:
    void LoadSettings(const TIniFile& ini) override;
    void SaveSettings(TIniFile& ini) const override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TBinding {
        std::function<void(const TMainConfig&)> Write;
        std::function<void(TMainConfig&)> Read;
    };

    // A control for a setting, added to a group and bound to its field.
    QCheckBox* AddCheck(QVBoxLayout* group, const char* name, const QString& caption,
                        const QString& hint, bool TMainConfig::*field);
    QComboBox* AddCombo(QVBoxLayout* group, const char* name, const QString& label,
                        const QStringList& items, const QString& hint, int TMainConfig::*field);
    // A labelled edit, the label above it; the input support button, when
    // given, stands at its right.
    QLineEdit* AddEdit(QVBoxLayout* group, const char* name, const QString& label,
                       const QString& hint, QString TMainConfig::*field,
                       TInputSupportButton* variants = nullptr);
    void Bind(QCheckBox* check, bool TMainConfig::*field);
    void Bind(QComboBox* combo, int TMainConfig::*field);
    // A combo whose items carry the stored texts as their data.
    void Bind(QComboBox* combo, QString TMainConfig::*field);
    void Bind(QLineEdit* edit, QString TMainConfig::*field);
    void Bind(QSpinBox* spin, int TMainConfig::*field);
    TInputSupportButton* NewVariants(const char* name, const QString& caption,
                                     const QStringList& items);

    QWidget* CreateGeneralTab();
    QWidget* CreateEditTab();
    QWidget* CreateVersionTab();
    void CreateHiddenCarriers();
    void UpdateRemoveSelACom();
    void UpdateCanHasSuffBlank();
    void UpdateEditorParam();
    void UpdateTimeFormatSample();
    void BtnMainFontEditClick();
    void LblHpClick();

    QList<TBinding> m_bindings;
    QTabWidget* m_pages;
    TFrmKeyConfig* m_keyConfig;
    QCheckBox* m_chkRemoveAllACom = nullptr;
    QCheckBox* m_chkRemoveSelACom = nullptr;
    QComboBox* m_cmbDblClickSelection = nullptr;
    QCheckBox* m_chkCanHasSuffBlank = nullptr;
    QLineEdit* m_lbeLogPath = nullptr;
    QLineEdit* m_ledEditorPath = nullptr;
    QLineEdit* m_ledEditorParam = nullptr;
    TInputSupportButton* m_isbEditorParam = nullptr;
    QLineEdit* m_lbeEscapeDoubleFormat = nullptr;
    QLineEdit* m_lbeDefTimeFormat = nullptr;
    QLabel* m_lblDefTimeFormatTest = nullptr;
    QPushButton* m_btnMainFontEdit = nullptr;
    QLabel* m_lblHp = nullptr;
};

} // namespace kvl
