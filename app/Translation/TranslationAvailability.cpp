/*
 * Fetches the catalogue over https with a client made for this one call; the result is left in the
 * cache of `TranslationCatalog`, not returned.
 */
#include "Translation/TranslationAvailability.h"

#include <memory>

#include "Foundation/CoreBridge.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Translation/TranslationCatalog.h"

QCoro::Task<void> TranslationAvailability::RefreshCatalog(CancellationToken cancel) {
  // The reader keeps only a raw pointer, so the client is held here until the awaited read ends.
  const auto http = std::make_shared<PelkoHttp>();
  TranslationCatalog reader(http.get());
  co_await reader.ReadAsync(CoreBridge::NetworkEndpoint(QStringLiteral("translationCatalog")).At(QStringLiteral("https")),
                            std::move(cancel));
}
