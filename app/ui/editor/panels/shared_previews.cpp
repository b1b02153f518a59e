#include "ui/editor/panels/shared_previews.h"

#include "ui/editor/panels/preview_cache.h"

#include <QCoreApplication>
#include <QPointer>

namespace lumetra {

namespace {
constexpr int kSharedKilobytes = 48 * 1024;
}

PreviewCache &sharedPreviews()
{
    // Owned by the application object so its watchers go before the event loop does.
    static QPointer<PreviewCache> cache;
    if (!cache)
        cache = new PreviewCache(kSharedKilobytes, QCoreApplication::instance());
    return *cache;
}

} // namespace lumetra
