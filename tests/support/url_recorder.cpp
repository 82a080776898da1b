/*
 * Records each URL passed to open by appending it to opened, keeping call order and duplicates.
 */
#include "support/url_recorder.h"

namespace tav::test {

void UrlRecorder::open(const QUrl& url) {
    opened.append(url);
}

}  // namespace tav::test
