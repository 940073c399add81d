// The command icons under the desktop's GNOME icon theme, in light and dark
// palettes.
#include "ui/mainwindow/action_icons.h"
#include "ui/textarea/theme_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>

using namespace kvl;

namespace {

// The mean contrast ratio of the icon's solid pixels against the colour.
double Contrast(const QPixmap& pixmap, const QColor& background) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 200)
                continue;
            sum += ContrastRatio(pixel, background);
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// Every command icon of the theme the desktop of the supported systems uses
// (GNOME's Adwaita), looked up in the system's icon folders as a desktop
// session does.
class ActionIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_paths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
        m_palette = QApplication::palette();
        QIcon::setThemeSearchPaths(QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory));
        QIcon::setThemeName("Adwaita");
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
        QApplication::setPalette(m_palette);
    }

private:
    QStringList m_paths;
    QString m_theme;
    QPalette m_palette;
};

TEST_F(ActionIconTest, EnabledIconsReadLikeTextAndDisabledOnesDoNot) {
    ASSERT_TRUE(QIcon::hasThemeIcon("go-next-symbolic")) << "adwaita-icon-theme is installed";
    QPalette light = QApplication::style()->standardPalette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    // A palette that says nothing of disabled texts.
    QPalette plainDark = dark;
    plainDark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    for (const auto& [name, palette] :
         {std::pair{"light", light}, std::pair{"dark", dark}, std::pair{"plain dark", plainDark}}) {
        QApplication::setPalette(palette);
        const QColor window = palette.color(QPalette::Window);
        for (int index = 0; index < 25; ++index) {
            SCOPED_TRACE(testing::Message() << name << " palette, icon " << index);
            const QIcon icon = ActionIcon(index);
            const double normal = Contrast(icon.pixmap(16, QIcon::Normal), window);
            const double disabled = Contrast(icon.pixmap(16, QIcon::Disabled), window);
            EXPECT_GE(normal, 4.5);
            EXPECT_GT(disabled, 1.2);
            EXPECT_LT(disabled, normal / 2);
            // At double scale the glyph is drawn anew, not enlarged.
            const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
            EXPECT_EQ(sharp.size(), QSize(32, 32));
            EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        }
    }
}

} // namespace
