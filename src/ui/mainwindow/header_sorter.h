#pragma once

#include <QObject>
#include <QPointer>

#include <QHeaderView>

namespace kvl {

enum THSDirection { sdUnknown, sdUp, sdDown };

// Turns clicks on the sections of a header into a sort state (the display
// position of the sorted section and a direction), shows the sort arrow and
// reports the choice; the owner sorts in answer to OnChanged.
class THeaderSorter : public QObject {
    Q_OBJECT

public:
    explicit THeaderSorter(QObject* parent = nullptr);

    QHeaderView* ActiveControl() const { return m_header; }
    // Watches the header's clicks (nullptr: none).
    void SetActiveControl(QHeaderView* header);

    THSDirection Direction() const { return m_direction; }
    // Sorts the current section in the new direction.
    void SetDirection(THSDirection direction);
    int Index() const { return m_index; }
    bool AutoSort() const { return m_autoSort; }
    void SetAutoSort(bool on) { m_autoSort = on; }

    // A click on the section sorted ascending sorts it descending; any other
    // sorts ascending.
    void ToggleSort(int index);
    virtual void Sort(int index, THSDirection direction);
    // Gives the sort state up; OnReleased in every case.
    void Release();

signals:
    // Asked before a sort state is taken; a receiver may clear *allow.
    void OnChanging(int index, kvl::THSDirection direction, bool* allow);
    void OnChanged(int index, kvl::THSDirection direction);
    void OnReleased();

protected:
    virtual void DoChanged(int index, THSDirection direction);
    virtual void DoChanging(int index, THSDirection direction, bool& allow);
    virtual void DoReleased();
    virtual void ClearMark(int index);
    virtual void SetMark(int index, THSDirection direction);

private:
    void SectionClicked(int logicalIndex);

    QPointer<QHeaderView> m_header;
    THSDirection m_direction = sdUnknown;
    int m_index = -1;
    bool m_autoSort = true;
};

} // namespace kvl
