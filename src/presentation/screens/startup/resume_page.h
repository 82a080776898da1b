#pragma once

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QTimer;

namespace tav {

// What a start shows while it settles a restore that a power cut or a kill left midway, before anything opens
// the database: what it is doing, and how many of the restore's pictures are settled so far. The settling runs
// on a worker and counts into `progress`, which the page reads a few times a second.
class ResumePage : public QWidget {
    Q_OBJECT

public:
    struct Progress {
        std::atomic<int> done = 0;
        std::atomic<int> total = 0;
    };

    ResumePage(std::shared_ptr<const Progress> progress, QWidget* parent = nullptr);

    static QString title() { return QStringLiteral("Reprise d'une restauration interrompue…"); }
    // "10 000 images sur 20 000"; nothing before the count is known.
    static QString countText(int done, int total);

private:
    void showCount();

    std::shared_ptr<const Progress> m_progress;
    QLabel* m_count = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace tav
