#pragma once

#include <QListView>
#include <QPersistentModelIndex>

namespace tav {

class RowDelegate;

// A list view of rows its delegate paints (the families of a reminder, the candidates of a subscription, the
// guardians found), kept by the rules of every list (lists::adopt): no selection and no editing, scrolled by the
// pixel, never sideways. Its RowDelegate hears which row the pointer is over.
//
// A row acts as a button: rowActivated says a click on it (pressed and released on the same row, where activatesAt()
// says: the whole row unless told otherwise), or Enter or Space on the current row, when canActivate() lets it. A
// list of check boxes (Keys::SpaceOnly: the candidates) leaves Enter to its form, as a check box does.
class RowListView : public QListView {
    Q_OBJECT
public:
    enum class Keys { EnterAndSpace, SpaceOnly };

signals:
    void rowActivated(int row);

protected:
    RowListView(Keys keys, QWidget* parent);

    // Paints the rows with `delegate` (the view takes it).
    void setRowDelegate(RowDelegate* delegate);
    // Whether a click at `at` (in the viewport) on `row` acts on it.
    virtual bool activatesAt(int row, const QPoint& at) const;
    // Whether `row` acts now (a family without a number has nothing to send).
    virtual bool canActivate(int row) const;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void setHover(int row, const QPoint& at);

    Keys m_keys;
    RowDelegate* m_delegate = nullptr;
    QPersistentModelIndex m_pressed;
};

}  // namespace tav
