#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kvl {

// How a folder compares the names of its entries. A FAT, exFAT or
// case-folding (casefold ext4) folder takes T.txt and t.txt for one name;
// some of them also take the composed and the decomposed form of an accented
// letter for one.
struct TFolderCase {
    bool IgnoresCase = false;
    bool Normalises = false;

    bool Folds() const { return IgnoresCase || Normalises; }
    bool operator==(const TFolderCase&) const = default;
};

// Asks the file system how an existing folder compares names: by the
// folder's case-folding flag where the system has one, otherwise by looking
// up an entry of the folder under its name in the other letter case (and an
// entry whose name goes beyond ASCII in its other Unicode normalisation
// form). A folder without a name in letters answers for case as the folder
// above it on the same device does; one without a name beyond ASCII counts
// as not normalising. A folder that does not exist answers as its nearest
// existing ancestor. Nothing found means names are compared exactly.
//
// knownName, a name the folder holds, decides the case without reading the
// folder when its other spelling is absent (the usual answer). Without
// withForm the normalisation is not asked about (Normalises stays false):
// it matters for names beyond ASCII only.
TFolderCase ProbeFolderCase(const QString& folder, const QString& knownName = QString(),
                            bool withForm = true);

// What answers for a folder where the checks ask: the probe, or a stand-in.
class TFolderCaseQuery {
public:
    virtual ~TFolderCaseQuery() = default;
    virtual TFolderCase Of(const QString& folder) const = 0;
};

// Puts a stand-in in place of the probe (nullptr: the probe again).
void SetFolderCaseQuery(const TFolderCaseQuery* query);
// The probe's answer, or the stand-in's (whole, whatever is asked).
TFolderCase QueryFolderCase(const QString& folder, const QString& knownName = QString(),
                            bool withForm = true);
// Whether a name lies within ASCII (so that its normalisation forms agree).
bool IsAsciiName(QStringView name);

// A name as a folder with the rule compares it: in composed form where the
// folder normalises, case-folded where it ignores case.
QString FoldedName(QStringView name, const TFolderCase& rule);
// Whether two texts differ, but only in letter case or in Unicode
// normalisation (what a case-folding, normalising folder takes for one name).
bool DiffersInCaseOrFormOnly(QStringView a, QStringView b);
// Whether the folder of path holds an item under another normalisation form
// of path's name (composed or decomposed) that is not the item at current.
// Always false for a name within ASCII.
bool TakenInOtherForm(const QString& current, const QString& path);

// The answers of QueryFolderCase for the folders of one check: each folder is
// asked once. Used on one thread at a time.
class TFolderCaseCache {
public:
    // knownName and withForm as for ProbeFolderCase; a folder asked again
    // with withForm after it was answered without is asked about that.
    TFolderCase Of(QStringView folder, QStringView knownName = {}, bool withForm = false);
    // The key under which a path is compared with others: its folder as
    // written and its name as the folder compares names. Empty when the
    // folder compares names exactly (the path itself is the key then).
    QString FoldedKey(const QString& path);
    // FoldedKey of the item name in folder (without its trailing
    // separator), with no path made where there is no key other than the
    // path itself: empty then.
    QString FoldedKeyIn(const QString& folder, const QString& name);
    // The keys under which paths compare: FoldedKey, or the path itself
    // where its folder compares names exactly.
    QStringList Keys(const QStringList& paths);
    // Names beyond ASCII compare in composed form in every folder, as if
    // each normalised (look-alike names count as one); names within ASCII
    // are untouched by it.
    void SetNormalisesAll(bool on) { m_normalisesAll = on; }
    bool NormalisesAll() const { return m_normalisesAll; }
    // Asks about many folders at once, as Of would ask about each (folder,
    // a name it holds or empty, withForm), side by side where they are on a
    // network file system, each probe there waiting its round trips.
    // Folders answered already are not asked again.
    struct TFolderAsked {
        QString Folder;
        QString KnownName;
        bool WithForm = false;
    };
    void Learn(const std::vector<TFolderAsked>& folders);
    // Forgets the folders' answers (the setting above stays).
    void Clear();

private:
    struct TKnown {
        TFolderCase Rule;
        bool FormKnown = false;
    };
    QHash<QString, TKnown> m_known;
    // The folder asked about last: consecutive lines mostly share theirs.
    QString m_lastFolder;
    TKnown m_last;
    bool m_hasLast = false;
    bool m_normalisesAll = false;
};

} // namespace kvl
