# The Debian package (scripts/package): the installed files under /usr. Its
# dependencies are the libraries the programs link (dpkg-shlibdeps) and what
# they load at run time without a link: a Japanese font for the text area,
# Qt's own translations, and Qt's SVG plugins for the window icon.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kavolin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer that edits file names as text")
# CPack puts the blank before every line of the long description itself and
# writes an empty line as the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kavolin puts files and folders into a text area, one per line, and renames
them by editing the lines as text: rectangular selection, case and width
conversion, inserted dates and names, find and replace with wildcards or
regular expressions. Every line is checked as it is typed; a commit renames
every changed item and writes a log from which it can be rolled back.

The package holds the window (kavolin, with a Japanese or English user
interface) and the command line front end (kavolin-cli).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KVL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Any of the Japanese fonts will do: the text area's default font is the one
# fontconfig chooses for Japanese monospace text. Qt's translations give the
# standard buttons their Japanese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic, qt6-translations-l10n, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, qt6-wayland")
set(CPACK_STRIP_FILES ON)
# The launcher names the program by the package's prefix, not the staging
# folder's.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
