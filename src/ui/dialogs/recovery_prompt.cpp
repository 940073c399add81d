/*
 * Asks the user what to do with journals that an interrupted rename or restore left behind, then
 * carries out the choice and reports it. AskAboutLeftJournals passes unreadable journals to
 * OfferDiscard, counts the rows of the readable ones by state, and calls Keep or MoveBack on each
 * journal once the user has decided. Errors gathered on the way travel in one list to the closing
 * message.
 */
#include "ui/dialogs/recovery_prompt.h"

#include "core/logs/log_folder_trust.h"
#include "core/logs/recovery.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kvl {

namespace {

// Offers to move the journals that cannot be read aside.
void OfferDiscard(QWidget* parent, const QList<TUnreadableJournal>& unreadable) {
    QStringList reasons;
    for (const TUnreadableJournal& u : unreadable)
        reasons << MsgUnreadableJournal(u.Path + QLatin1String(": ") + u.Reason);
    QMessageBox box(QMessageBox::Warning, QString(), reasons.join(u'\n'), QMessageBox::NoButton,
                    parent);
    QPushButton* discard =
        box.addButton(QCoreApplication::translate("Recovery", "discarded フォルダに移す"),
                      QMessageBox::AcceptRole);
    QPushButton* later =
        box.addButton(QCoreApplication::translate("Recovery", "後で"), QMessageBox::RejectRole);
    // Enter and Escape both mean later here, so neither key moves a journal by accident.
    box.setDefaultButton(later);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() != discard)
        return;
    QStringList failures;
    DiscardJournals(unreadable, &failures);
    if (!failures.isEmpty())
        QMessageBox::warning(parent, QString(), failures.join(u'\n'));
}

} // namespace

void AskAboutLeftJournals(QWidget* parent) {
    // Has to come before TakeLeftJournals: while there is a reason for distrust, no journal is
    // taken or acted on.
    if (const QString distrust = LogFolderDistrust(); !distrust.isEmpty()) {
        QMessageBox::warning(parent, QString(), distrust);
        return;
    }
    QStringList errors;
    QList<TUnreadableJournal> unreadable;
    const auto journals = TakeLeftJournals(&errors, &unreadable);
    if (!unreadable.isEmpty())
        OfferDiscard(parent, unreadable);
    // With nothing to decide, the errors are shown at once; otherwise they wait in the list and
    // are joined by those of Keep or MoveBack.
    if (journals.empty()) {
        if (!errors.isEmpty())
            QMessageBox::warning(parent, QString(), errors.join(u'\n'));
        return;
    }
    int done = 0, notDone = 0, midway = 0, recorded = 0;
    // The items found under neither name, as their recorded moves.
    QStringList unknownMoves;
    for (const auto& j : journals) {
        done += j->Count(TRowState::Done);
        notDone += j->Count(TRowState::NotDone);
        midway += j->Count(TRowState::Midway);
        recorded += j->Count(TRowState::Recorded);
        // State i belongs to row i. Unknown rows are kept as text instead of being counted,
        // because the closing message names them.
        for (size_t i = 0; i < j->States().size(); ++i) {
            if (j->States()[i] == TRowState::Unknown)
                unknownMoves << j->Rows()[qsizetype(i)].Old + QStringLiteral(" → ") +
                                    j->Rows()[qsizetype(i)].New;
        }
    }
    const int unknown = int(unknownMoves.size());
    // Each arg() fills the lowest-numbered marker left, so the calls must follow the order of %1
    // to %4: 2 journals with 5 done, 3 not done and 1 unknown show as 2, 5, 3, 1.
    QString text =
        QCoreApplication::translate(
            "Recovery", "前回のリネームまたは復元が途中で中断されました (ジャーナル %1 件)。\n"
                        "新しい名前になっている項目: %2 個\n"
                        "元の名前のままの項目: %3 個\n"
                        "どちらの名前にも見つからない項目: %4 個\n\n"
                        "新しい名前のまま残してログに記録するか (あとで復元できます)、"
                        "元の名前に戻すかを選んでください。")
            .arg(journals.size())
            .arg(done)
            .arg(notDone)
            .arg(unknown);
    if (midway > 0)
        text +=
            u'\n' + QCoreApplication::translate(
                        "Recovery", "入れ替えの途中で一時的な名前になっている項目が %1 個あります。"
                                    "どちらを選んでも元の名前か新しい名前に戻します。")
                        .arg(midway);
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
    QPushButton* keep = box.addButton(QCoreApplication::translate("Recovery", "ログに記録"),
                                      QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(QCoreApplication::translate("Recovery", "元に戻す"),
                                      QMessageBox::DestructiveRole);
    QPushButton* later =
        box.addButton(QCoreApplication::translate("Recovery", "後で"), QMessageBox::RejectRole);
    // Enter records the renames in the log, while Escape or closing the box postpones the choice.
    box.setDefaultButton(keep);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() != keep && box.clickedButton() != back)
        return;
    const bool moveBack = box.clickedButton() == back;
    int movedBack = 0, logged = 0, stayed = 0, left = 0;
    QStringList logs;
    for (const auto& j : journals) {
        // One choice covers all journals, but each reports for itself: if one of three is not
        // removed, left ends at 1.
        const TRecoveryResult r = moveBack ? j->MoveBack() : j->Keep();
        movedBack += r.MovedBack;
        logged += r.Logged;
        stayed += r.Stayed;
        left += r.JournalRemoved ? 0 : 1;
        logs += r.Rewritten;
        if (!r.LogFile.isEmpty())
            logs.append(r.LogFile);
        errors += r.Errors;
    }
    QStringList lines;
    if (moveBack)
        lines << QCoreApplication::translate("Recovery", "%1 個の項目を元の名前に戻しました。")
                     .arg(movedBack);
    if (stayed > 0)
        lines << QCoreApplication::translate(
                     "Recovery", "%1 個の項目は元に戻せなかったため、新しい名前のままです。")
                     .arg(stayed);
    if (logged > 0)
        lines << QCoreApplication::translate("Recovery", "%1 個の項目をログに記録しました:")
                     .arg(logged)
              << logs;
    if (unknown > 0) {
        // Limits the length of the box: of 13 such items the first 10 are named and a further line
        // counts the other 3. With 10 or fewer, mid() returns them all and that line is omitted.
        constexpr qsizetype kNamed = 10;
        lines << QCoreApplication::translate(
                     "Recovery", "%1 個の項目はどちらの名前にもないため、そのままにしました。")
                     .arg(unknown)
              << unknownMoves.mid(0, kNamed);
        if (unknownMoves.size() > kNamed)
            lines << QCoreApplication::translate("Recovery", "ほか %1 個")
                         .arg(unknownMoves.size() - kNamed);
    }
    if (recorded > 0)
        lines << MsgRecordedElsewhere(recorded);
    if (left > 0)
        lines << QCoreApplication::translate(
                     "Recovery", "ログを書き込めなかったため、ジャーナル %1 件を残しました。")
                     .arg(left);
    lines += errors;
    // Can be empty only after Keep, since moving back adds its line even for 0 items.
    if (lines.isEmpty())
        lines << QCoreApplication::translate(
            "Recovery", "記録されたリネームはどれも実行されていませんでした。");
    // A journal left in place makes this a warning even when no error text came with it.
    if (errors.isEmpty() && left == 0)
        QMessageBox::information(parent, QString(), lines.join(u'\n'));
    else
        QMessageBox::warning(parent, QString(), lines.join(u'\n'));
}

} // namespace kvl
