#include "presentation/theme/font_listing.h"

#include "platform/workers/worker_pool.h"

#include <QFontDatabase>
#include <QFuture>
#include <QObject>

namespace tav {

namespace {

// Keeps the listing's end, awaited when its owner goes.
class FontListing : public QObject {
public:
    explicit FontListing(QObject& owner) : QObject(&owner), m_listed(runOnWorkers([] { QFontDatabase::families(); })) {}
    ~FontListing() override { m_listed.waitForFinished(); }

private:
    QFuture<void> m_listed;
};

}  // namespace

void listFontsInBackground(QObject& owner) {
    new FontListing(owner);
}

}  // namespace tav
